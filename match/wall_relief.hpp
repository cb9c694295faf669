#pragma once
// What makes the red wall cells stand up from the floor: light along the top and left edges of each wall block,
// shade along its bottom and right edges, and the shadow it casts down and to the right onto the floor beside
// it. Edges between two wall cells get neither, so a run of cells reads as one block. Plain coloured triangles
// laid over the floor; the cells keep their own fill and tint underneath.
#include "match/match_state.hpp"

#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

namespace rz {

struct WallRelief {
    std::vector<sf::Vertex> triangles;
    std::uint32_t width = 0; // the grid it was built for
    std::uint32_t height = 0;
    std::vector<std::uint32_t> cells;
    bool built = false;
};

// World units: how wide the lit and shaded rims are, and how far a wall's shadow reaches onto the floor.
constexpr float WallBevel = 2.5f;
constexpr float WallShadow = 4.0f;

// Rebuilds `relief` for `grid` when the grid differs from the one it was built for; answers whether it did.
bool updateWallRelief(WallRelief& relief, const ArenaGrid& grid);

} // namespace rz
