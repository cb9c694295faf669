#pragma once
// One-shot timer on the monotonic clock: ping cadence, list refreshes, return and match timers, send gate.
// Every field is atomic: the match timer is started by the packet thread and polled by two others.
#include <atomic>
#include <cstdint>

namespace rz {

class Countdown {
public:
    // Never started: duration 0 and start at program start, so it expires at its first check.
    Countdown();

    // duration = seconds x 1000 truncated (saturated to the 32-bit range); expired at once when that is 0.
    void start(double seconds);
    void startMilliseconds(std::int64_t milliseconds);

    // Paused: clears the expired flag and answers false. Otherwise sticky once elapsed > duration (strictly).
    bool expired();
    // Milliseconds left; 0 once expired (and marks it expired then).
    std::int32_t remaining();
    void forceExpire();

    void setPaused(bool paused);
    bool paused() const;
    std::int32_t durationMilliseconds() const;

private:
    std::int64_t elapsedMilliseconds() const;

    std::atomic<bool> expiredFlag{false};
    std::atomic<bool> pausedFlag{false};
    std::atomic<std::int64_t> startNanoseconds;
    std::atomic<std::int32_t> duration{0};
};

} // namespace rz
