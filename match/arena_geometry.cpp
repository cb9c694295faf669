/*
 * Lays out the arena on the window and builds its vertex geometry. arenaFrame places a square
 * frame from the window size, and worldView maps the grid's world units, centred on the origin,
 * into that frame. wrapCopies, the dock-ring functions and updateFloorGeometry all work in those
 * world coordinates. The builders append triangle lists rather than strips, so many shapes can
 * share one vertex array and one draw. updateFloorGeometry caches its result in the FloorGeometry
 * it is given and rebuilds only when the grid or tile size changes.
 */
#include "match/arena_geometry.hpp"

#include <cmath>

namespace rz {

namespace {
constexpr float ArenaTop = 40.0f;
constexpr float ArenaMargin = 80.0f;        // the square leaves 40 units above and below
constexpr float DockStepRadians = 0.17453f; // 10 degrees per percent-tenth: 100 % spans 350 degrees
const sf::Color WallColour(180, 0, 0, 255);

// Half the grid's extent in world units; the grid spans from minus to plus this value, matching
// worldView's centre at the origin.
float halfWidth(const ArenaGrid& grid)
{
    return CellSize * 0.5f * static_cast<float>(grid.width);
}

float halfHeight(const ArenaGrid& grid)
{
    return CellSize * 0.5f * static_cast<float>(grid.height);
}

// Two triangles, a-b-c and a-c-d, cover the square; texture coordinates are in pixels, as SFML
// expects, so each quad shows the whole textureSize area.
void appendQuad(std::vector<sf::Vertex>& triangles, sf::Vector2f topLeft, float size, sf::Vector2f textureSize,
                sf::Color colour)
{
    const sf::Vector2f a = topLeft;
    const sf::Vector2f b(topLeft.x + size, topLeft.y);
    const sf::Vector2f c(topLeft.x + size, topLeft.y + size);
    const sf::Vector2f d(topLeft.x, topLeft.y + size);
    const sf::Vector2f ta(0.0f, 0.0f);
    const sf::Vector2f tb(textureSize.x, 0.0f);
    const sf::Vector2f tc(textureSize.x, textureSize.y);
    const sf::Vector2f td(0.0f, textureSize.y);
    triangles.emplace_back(a, colour, ta);
    triangles.emplace_back(b, colour, tb);
    triangles.emplace_back(c, colour, tc);
    triangles.emplace_back(a, colour, ta);
    triangles.emplace_back(c, colour, tc);
    triangles.emplace_back(d, colour, td);
}
} // namespace

// Example: an 800×600 window gives side 520, x = 140 and y = 40, centring the square horizontally.
ArenaFrame arenaFrame(float windowWidth, float windowHeight)
{
    ArenaFrame frame;
    frame.side = windowHeight - ArenaMargin;
    frame.x = (windowWidth - frame.side) / 2.0f;
    frame.y = ArenaTop;
    return frame;
}

sf::View worldView(const ArenaGrid& grid, const ArenaFrame& frame, float windowWidth, float windowHeight)
{
    // A zero dimension falls back to one cell, so the view never has zero size; the view is width
    // by height world units, fitted into the square frame whatever the grid's proportions.
    const float width = grid.width > 0 ? CellSize * static_cast<float>(grid.width) : CellSize;
    const float height = grid.height > 0 ? CellSize * static_cast<float>(grid.height) : CellSize;
    sf::View view(sf::Vector2f(0.0f, 0.0f), sf::Vector2f(width, height));
    // The viewport is in fractions of the window: frame (140, 40, side 520) in an 800×600 window
    // gives (0.175, 0.0667, 0.65, 0.867).
    view.setViewport(sf::FloatRect(frame.x / windowWidth, frame.y / windowHeight, frame.side / windowWidth,
                                   frame.side / windowHeight));
    return view;
}

WrapCopies wrapCopies(sf::Vector2f position, float radius, const ArenaGrid& grid)
{
    WrapCopies copies;
    // The original always comes first; a shape within radius of a vertical edge gets one copy
    // shifted by the full width to the other side, and likewise for horizontal edges, so at most
    // three positions result.
    copies.positions[copies.count++] = position;
    const float halfW = halfWidth(grid);
    const float halfH = halfHeight(grid);
    // Example: with halfW 100 and radius 10, x = 95 exceeds 90, so a copy is placed at x = -105,
    // past the left edge.
    if (std::fabs(position.x) > halfW - radius)
        copies.positions[copies.count++] =
            sf::Vector2f(position.x < 0.0f ? position.x + 2.0f * halfW : position.x - 2.0f * halfW, position.y);
    if (std::fabs(position.y) > halfH - radius)
        copies.positions[copies.count++] =
            sf::Vector2f(position.x, position.y < 0.0f ? position.y + 2.0f * halfH : position.y - 2.0f * halfH);
    return copies;
}

float dockRingAngle(std::int32_t progress, std::size_t pair)
{
    // progress is in percent and sets the spacing between pairs: at 100 each pair is 0.17453
    // radians on from the last, at 50 half that, and at 0 every pair lies on the starting
    // direction, so the strip has no area.
    const float step = static_cast<float>(progress) * 0.01f * DockStepRadians;
    // -π/2 points up in y-down screen coordinates, so the ring grows clockwise from the top; with
    // progress 50, pair 3 sits at -90° + 3·5° = -75°.
    return -1.5707964f + static_cast<float>(pair) * step;
}

void appendDockRingStrip(std::vector<sf::Vertex>& triangles, sf::Vector2f centre, std::int32_t progress,
                         float innerRadius, float outerRadius, sf::Color colour)
{
    // The strip's pairs, turned into triangles so that both strips of every docked player share one draw.
    std::array<sf::Vector2f, DockRingPairs * 2> strip;
    for (std::size_t i = 0; i < DockRingPairs; ++i) {
        const float angle = dockRingAngle(progress, i);
        const sf::Vector2f direction(std::cos(angle), std::sin(angle));
        strip[2 * i] = centre + direction * innerRadius;
        strip[2 * i + 1] = centre + direction * outerRadius;
    }
    // Each point closes a triangle with the two before it, giving 2·DockRingPairs − 2 triangles
    // for the strip.
    for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
        triangles.emplace_back(strip[i], colour);
        triangles.emplace_back(strip[i + 1], colour);
        triangles.emplace_back(strip[i + 2], colour);
    }
}

bool updateFloorGeometry(FloorGeometry& floor, const ArenaGrid& grid, sf::Vector2u tileSize)
{
    // Rebuilds when any input differs, and also when both vertex lists are empty while the grid
    // has cells, so a FloorGeometry whose key already matches but holds no vertices is still
    // built; returns whether it rebuilt.
    if (floor.width == grid.width && floor.height == grid.height && floor.cells == grid.cells
        && floor.tileSize == tileSize && !(floor.plain.empty() && floor.walls.empty() && !grid.cells.empty()))
        return false;
    floor.width = grid.width;
    floor.height = grid.height;
    floor.cells = grid.cells;
    floor.tileSize = tileSize;
    floor.plain.clear();
    floor.walls.clear();
    const sf::Vector2f textureSize(static_cast<float>(tileSize.x), static_cast<float>(tileSize.y));
    const float left = -halfWidth(grid);
    const float top = -halfHeight(grid);
    for (std::uint32_t j = 0; j < grid.height; ++j) {
        for (std::uint32_t i = 0; i < grid.width; ++i) {
            // cells is read row by row, width entries per row, so it must hold at least width ×
            // height values; 0 is floor, and any other value is a wall.
            const std::uint32_t value = grid.cells[static_cast<std::size_t>(j) * grid.width + i];
            const sf::Vector2f corner(left + CellSize * static_cast<float>(i), top + CellSize * static_cast<float>(j));
            // Floor quads are untinted; wall quads are tinted with WallColour and kept in their
            // own list.
            if (value == 0)
                appendQuad(floor.plain, corner, CellSize, textureSize, sf::Color::White);
            else
                appendQuad(floor.walls, corner, CellSize, textureSize, WallColour);
        }
    }
    return true;
}

} // namespace rz
