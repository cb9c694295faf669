#include "match/wall_relief.hpp"

#include "match/arena_geometry.hpp"

#include <SFML/Graphics/Rect.hpp>

namespace rz {

namespace {

// Light from the top left: a warm red glint on the lit rims keeps the walls red.
const sf::Color RimLight(255, 150, 130);
const sf::Color Shade(0, 0, 0);
constexpr sf::Uint8 TopLight = 120, LeftLight = 80, BottomShade = 130, RightShade = 100;
constexpr sf::Uint8 ShadowBelow = 120, ShadowRight = 95;

enum class Fade { Down, Up, Right, Left }; // the direction in which the colour fades to nothing

sf::Color withAlpha(sf::Color colour, sf::Uint8 alpha)
{
    colour.a = alpha;
    return colour;
}

void appendFade(std::vector<sf::Vertex>& triangles, sf::FloatRect area, sf::Color colour, sf::Uint8 alpha, Fade fade)
{
    const sf::Vector2f tl(area.left, area.top), tr(area.left + area.width, area.top);
    const sf::Vector2f br(area.left + area.width, area.top + area.height), bl(area.left, area.top + area.height);
    const sf::Color on = withAlpha(colour, alpha), off = withAlpha(colour, 0);
    sf::Color ctl = on, ctr = on, cbr = on, cbl = on;
    switch (fade) {
    case Fade::Down: cbl = cbr = off; break;
    case Fade::Up: ctl = ctr = off; break;
    case Fade::Right: ctr = cbr = off; break;
    case Fade::Left: ctl = cbl = off; break;
    }
    triangles.insert(triangles.end(),
                     {sf::Vertex(tl, ctl), sf::Vertex(tr, ctr), sf::Vertex(br, cbr), sf::Vertex(tl, ctl),
                      sf::Vertex(br, cbr), sf::Vertex(bl, cbl)});
}

} // namespace

bool updateWallRelief(WallRelief& relief, const ArenaGrid& grid)
{
    if (relief.built && relief.width == grid.width && relief.height == grid.height && relief.cells == grid.cells)
        return false;
    relief.built = true;
    relief.width = grid.width;
    relief.height = grid.height;
    relief.cells = grid.cells;
    relief.triangles.clear();
    if (grid.empty())
        return true;

    const float left = -CellSize * 0.5f * static_cast<float>(grid.width);
    const float top = -CellSize * 0.5f * static_cast<float>(grid.height);
    auto wall = [&](std::int64_t i, std::int64_t j) { return grid.cell(i, j) != 0; };
    // Shadows first, so that no rim is darkened by a neighbour's shadow.
    for (std::int64_t j = 0; j < grid.height; ++j)
        for (std::int64_t i = 0; i < grid.width; ++i) {
            if (!wall(i, j))
                continue;
            const float x = left + CellSize * static_cast<float>(i), y = top + CellSize * static_cast<float>(j);
            if (!wall(i, j + 1)) {
                // The block's shadow is itself moved down and right: it starts a little right of its left edge and
                // reaches past its right edge unless a wall stands there.
                const float reach = wall(i + 1, j + 1) ? 0.0f : WallShadow;
                appendFade(relief.triangles, {x + WallShadow, y + CellSize, CellSize - WallShadow + reach, WallShadow},
                           Shade, ShadowBelow, Fade::Down);
            }
            if (!wall(i + 1, j)) {
                // Down the right side from a little below the block's top; a block that goes on upward has its
                // shadow carry on up the side too.
                const float from = wall(i, j - 1) ? 0.0f : WallShadow;
                appendFade(relief.triangles, {x + CellSize, y + from, WallShadow, CellSize - from}, Shade, ShadowRight,
                           Fade::Right);
            }
        }
    for (std::int64_t j = 0; j < grid.height; ++j)
        for (std::int64_t i = 0; i < grid.width; ++i) {
            if (!wall(i, j))
                continue;
            const float x = left + CellSize * static_cast<float>(i), y = top + CellSize * static_cast<float>(j);
            if (!wall(i, j - 1))
                appendFade(relief.triangles, {x, y, CellSize, WallBevel}, RimLight, TopLight, Fade::Down);
            if (!wall(i - 1, j))
                appendFade(relief.triangles, {x, y, WallBevel, CellSize}, RimLight, LeftLight, Fade::Right);
            if (!wall(i, j + 1))
                appendFade(relief.triangles, {x, y + CellSize - WallBevel, CellSize, WallBevel}, Shade, BottomShade,
                           Fade::Up);
            if (!wall(i + 1, j))
                appendFade(relief.triangles, {x + CellSize - WallBevel, y, WallBevel, CellSize}, Shade, RightShade,
                           Fade::Left);
        }
    return true;
}

} // namespace rz
