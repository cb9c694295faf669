/*
 * Converts remaining milliseconds to shown seconds and tracks, in one shared static, when a tick
 * is due.
 */
#include "match/countdown_display.hpp"

namespace rz {

std::int32_t shownSeconds(std::int32_t remainingMilliseconds)
{
    if (remainingMilliseconds <= 0)
        return 0;
    // Drops the part under 100 ms first: 5 050 ms gives t 50 and shows 5, and 99 ms shows 0.
    const std::int32_t tenths = remainingMilliseconds / 100;
    return tenths / 10 + (tenths % 10 >= 1 ? 1 : 0);
}

std::int32_t& lastTickSecond()
{
    static std::int32_t second = -1;
    return second;
}

bool tickDue(std::int32_t seconds)
{
    std::int32_t& last = lastTickSecond();
    if (seconds == last)
        return false;
    last = seconds;
    return seconds >= 1 && seconds <= 5;
}

} // namespace rz
