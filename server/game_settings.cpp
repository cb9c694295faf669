#include "server/game_settings.hpp"

namespace rz::server {

GameSettings GameSettings::make(bool fast, std::uint32_t seed)
{
    GameSettings settings;
    settings.seed = seed;
    if (fast) {
        settings.countdownMs /= 10;
        settings.classicMatchMs /= 10;
        settings.treasuryMatchMs /= 10;
    }
    return settings;
}

} // namespace rz::server
