#pragma once
// The arena's shapes as plain numbers: where the square sits in the window, the world view over it, the wrap-around
// copies of an object near an edge, the dock ring and the floor. No drawing here, so each can be checked alone.
#include "match/match_state.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace rz {

constexpr float CellSize = 20.0f; // world units per grid cell

// The arena square in window units: side S = height - 80 at ((width - S) / 2, 40).
struct ArenaFrame {
    float x = 0.0f;
    float y = 0.0f;
    float side = 0.0f;
};
ArenaFrame arenaFrame(float windowWidth, float windowHeight);

// Centre (0, 0), size 20 W x 20 H, shown in the arena square. An empty grid shows one cell's worth.
sf::View worldView(const ArenaGrid& grid, const ArenaFrame& frame, float windowWidth, float windowHeight);

// The object itself, then a copy one arena width away when it is within `radius` of the left or right edge, then
// one an arena height away near the top or bottom edge (with the unshifted x). Never a diagonal copy.
struct WrapCopies {
    std::array<sf::Vector2f, 3> positions;
    std::size_t count = 0;
};
WrapCopies wrapCopies(sf::Vector2f position, float radius, const ArenaGrid& grid);

// One strip of the dock ring: 36 vertex pairs (inner, outer) at -90 degrees + i x s, s = progress x 0.01 x 0.17453
// radians, so 100 percent spans 350 degrees and 0 percent collapses to a line. Appended as 36 x 2 triangles.
constexpr std::size_t DockRingPairs = 36;
void appendDockRingStrip(std::vector<sf::Vertex>& triangles, sf::Vector2f centre, std::int32_t progress,
                         float innerRadius, float outerRadius, sf::Color colour);
// The angle in radians of pair i.
float dockRingAngle(std::int32_t progress, std::size_t pair);

// The floor as one vertex array per fill colour, both textured by the stone tile: rebuilt only when the grid changes.
struct FloorGeometry {
    std::vector<sf::Vertex> plain; // cells of value 0: white
    std::vector<sf::Vertex> walls; // other cells: 180, 0, 0
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> cells;
    sf::Vector2u tileSize;
};
// Refreshes `floor` for `grid` and a tile texture of `tileSize` pixels; answers whether it had to rebuild.
bool updateFloorGeometry(FloorGeometry& floor, const ArenaGrid& grid, sf::Vector2u tileSize);

} // namespace rz
