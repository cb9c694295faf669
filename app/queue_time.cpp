/*
 * Formats a queue wait as minutes and seconds, with an hours field added once the wait reaches an
 * hour.
 */
#include "app/queue_time.hpp"

#include <cstdio>

namespace rz {

std::string queueTimeText(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    const long long hours = seconds / 3600;
    // For example, 3725 seconds gives hours 1, minutes 62 % 60 = 2 and rest 5, so the text is
    // "1:02:05".
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, rest);
    return text;
}

} // namespace rz
