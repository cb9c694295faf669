#include "resources/platform.hpp"

#include <chrono>
#include <thread>

namespace rz {

std::int64_t monotonicNanoseconds()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t programStartNanoseconds()
{
    static const std::int64_t start = monotonicNanoseconds();
    return start;
}

namespace {
// Pin the program start as early as static initialisation allows.
const std::int64_t pinStart = programStartNanoseconds();
}

void sleepMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace rz
