/*
 * One-shot millisecond timer: start records a clamped duration and the current monotonic time, and
 * expired and remaining compare the time since then against that duration. expiredFlag caches a
 * reached end so later checks skip the clock, forceExpire sets it directly, and pausing only
 * changes what expired answers.
 */
#include "resources/countdown.hpp"

#include "resources/platform.hpp"

#include <cmath>
#include <limits>

namespace rz {

// A timer that was never started expires at the first check made at least one millisecond after
// program start, because the duration is 0 and the test is strict.
Countdown::Countdown()
    : startNanoseconds(programStartNanoseconds())
{
}

void Countdown::start(double seconds)
{
    double milliseconds = seconds * 1000.0;
    if (std::isnan(milliseconds))
        milliseconds = 0.0;
    // NaN becomes 0, and very large magnitudes saturate before the cast; start(1.5) passes 1500.
    startMilliseconds(milliseconds >= 9.3e18        ? std::numeric_limits<std::int64_t>::max()
                          : milliseconds <= -9.3e18 ? std::numeric_limits<std::int64_t>::min()
                                                    : static_cast<std::int64_t>(milliseconds));
}

void Countdown::startMilliseconds(std::int64_t milliseconds)
{
    const std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // For example, 3,000,000,000 ms is clamped to 2,147,483,647, about 24.8 days.
    const std::int32_t clamped = static_cast<std::int32_t>(milliseconds < lowest        ? lowest
                                                               : milliseconds > highest ? highest
                                                                                        : milliseconds);
    duration.store(clamped);
    startNanoseconds.store(monotonicNanoseconds());
    expiredFlag.store(clamped == 0);
}

std::int64_t Countdown::elapsedMilliseconds() const
{
    return (monotonicNanoseconds() - startNanoseconds.load()) / 1000000;
}

// Pausing does not stop the clock: the start time stays put, so time spent paused still counts
// once the timer is unpaused. With a duration of 1000, 1000 ms elapsed is not yet over, but 1001
// is.
bool Countdown::expired()
{
    if (pausedFlag.load()) {
        expiredFlag.store(false);
        return false;
    }
    if (expiredFlag.load())
        return true;
    const bool over = elapsedMilliseconds() > duration.load();
    if (over)
        expiredFlag.store(true);
    return over;
}

std::int32_t Countdown::remaining()
{
    if (expiredFlag.load())
        return 0;
    const std::int64_t elapsed = elapsedMilliseconds();
    const std::int32_t total = duration.load();
    if (elapsed > total) {
        expiredFlag.store(true);
        return 0;
    }
    return static_cast<std::int32_t>(total - elapsed);
}

void Countdown::forceExpire()
{
    expiredFlag.store(true);
}

void Countdown::setPaused(bool paused)
{
    pausedFlag.store(paused);
}

bool Countdown::paused() const
{
    return pausedFlag.load();
}

std::int32_t Countdown::durationMilliseconds() const
{
    return duration.load();
}

} // namespace rz
