#pragma once
// Our stand-in for the platform's high-resolution counter and millisecond sleep.
#include <cstdint>

namespace rz {

// Nanoseconds of the monotonic clock since an arbitrary fixed point; never goes backwards.
std::int64_t monotonicNanoseconds();

// Nanoseconds of the monotonic clock at the first call of any clock function (process start, in practice).
std::int64_t programStartNanoseconds();

void sleepMilliseconds(int milliseconds);

} // namespace rz
