/*
 * Implements the arena grid's resize and wrapping lookup, and the item helpers: the colour for a
 * type, the texture name, and the removal of collected items.
 */
#include "match/match_state.hpp"

namespace rz {

void ArenaGrid::resize(std::uint32_t newWidth, std::uint32_t newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    // The product is taken in size_t, not 32 bits; a 3 x 2 grid becomes six zero cells.
    cells.assign(static_cast<std::size_t>(newWidth) * newHeight, 0u);
}

std::uint32_t ArenaGrid::cell(std::int64_t x, std::int64_t y) const
{
    if (width == 0 || height == 0)
        return 0;
    const std::int64_t w = width;
    const std::int64_t h = height;
    // Taking the remainder twice makes negatives wrap: x = -1 with width 5 gives (-1 + 5) % 5 = 4,
    // the last column.
    const std::int64_t column = ((x % w) + w) % w;
    const std::int64_t row = ((y % h) + h) % h;
    return cells[static_cast<std::size_t>(row * w + column)];
}

const std::array<sf::Color, wire::GemSlotCount> itemColors = {
    sf::Color(255, 180, 0, 255),   sf::Color(200, 0, 255, 255), sf::Color(0, 180, 255, 255),
    sf::Color(255, 255, 255, 255), sf::Color(0, 255, 80, 255),  sf::Color(180, 120, 255, 255),
    sf::Color(255, 120, 180, 255), sf::Color(255, 32, 32, 255), sf::Color(0, 24, 255, 255),
    sf::Color(255, 255, 0, 255),
};

const sf::Color& itemColor(std::int32_t type)
{
    const std::int64_t offset = static_cast<std::int64_t>(type) - wire::FirstGemType;
    // The same double remainder as the grid, so an offset of -3 lands on index 7.
    const std::int64_t index = ((offset % 10) + 10) % 10;
    return itemColors[static_cast<std::size_t>(index)];
}

std::string itemTextureName(std::int32_t type)
{
    std::string digits = std::to_string(type);
    // Only a single-character string is padded: 7 becomes "07", while 12 and 61441 stay as they
    // are.
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return "particle/powerup_" + digits;
}

void eraseCollectedItems(MatchState& state)
{
    for (auto it = state.items.begin(); it != state.items.end();) {
        if (it->second.collected)
            it = state.items.erase(it);
        else
            ++it;
    }
}

} // namespace rz
