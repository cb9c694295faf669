/*
 * Defines a player's effect check, the team colour table, and the team name and colour lookups by
 * team number.
 */
#include "match/player.hpp"

namespace rz {

bool Player::effectActive(std::uint32_t key) const
{
    const auto found = effects.find(key);
    // An effect counts only when its key is present with a value above zero.
    return found != effects.end() && found->second > 0;
}

const std::array<sf::Color, wire::TeamCount> teamColors = {
    sf::Color(0, 0, 0, 255),   sf::Color(255, 255, 0, 255), sf::Color(0, 80, 255, 255),
    sf::Color(255, 0, 0, 255), sf::Color(80, 255, 0, 255),
};

std::string teamName(std::int32_t team)
{
    switch (team) {
    case wire::TeamFireball: return "Fireball";
    case wire::TeamYellow: return "Yellow";
    case wire::TeamBlue: return "Blue";
    case wire::TeamRed: return "Red";
    case wire::TeamGreen: return "Green";
    default: return "Unassigned";
    }
}

const sf::Color* teamColor(std::int32_t team)
{
    // The bounds check keeps the default team -1, and any value past the table, from indexing the
    // array.
    if (team < wire::TeamFireball || team >= wire::TeamCount)
        return nullptr;
    return &teamColors[static_cast<std::size_t>(team)];
}

} // namespace rz
