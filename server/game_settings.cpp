/*
 * Builds the server's timings: fast runs divide the countdown, match and results times by ten
 * (10000 ms becomes 1000), while the ready wait and connection upkeep keep their defaults.
 */
#include "server/game_settings.hpp"

#include <algorithm>

namespace rz::server {

GameSettings GameSettings::make(bool fast, std::uint32_t seed)
{
    GameSettings settings;
    settings.seed = seed;
    if (fast) {
        settings.countdownMs /= 10;
        settings.classicMatchMs /= 10;
        settings.treasuryMatchMs /= 10;
        settings.resultsMs /= 10;
    }
    return settings;
}

void GameSettings::setSilenceTimeout(std::int64_t milliseconds)
{
    silenceTimeoutMs = milliseconds;
    // Pings can only get closer, never further apart. Example: a 5000 ms allowance gives min(2000,
    // 5000 / 10) = 500 ms, and the floor of 1 keeps the interval above zero when the allowance is
    // under 10 ms.
    pingIntervalMs = std::min<std::int64_t>(pingIntervalMs, std::max<std::int64_t>(1, milliseconds / 10));
}

} // namespace rz::server
