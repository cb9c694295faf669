#pragma once
// A stopwatch on the monotonic clock that one thread restarts and others read: the start time is one
// atomic value, so a reader never sees half of a restart.
#include "resources/platform.hpp"

#include <atomic>
#include <cstdint>

namespace rz {

class SharedClock {
public:
    void restart() { startNanoseconds.store(monotonicNanoseconds()); }
    std::int64_t elapsedNanoseconds() const { return monotonicNanoseconds() - startNanoseconds.load(); }
    std::int32_t elapsedMilliseconds() const { return static_cast<std::int32_t>(elapsedNanoseconds() / 1000000); }
    double elapsedSeconds() const { return static_cast<double>(elapsedNanoseconds()) / 1e9; }

    // Tests set a clock into the past to stand for a long silence.
    void setElapsedNanoseconds(std::int64_t nanoseconds)
    {
        startNanoseconds.store(monotonicNanoseconds() - nanoseconds);
    }

private:
    std::atomic<std::int64_t> startNanoseconds{programStartNanoseconds()};
};

} // namespace rz
