#pragma once
// The part of the arena that only the grid and the window's size change (the square, its outline, the floor
// and the walls) painted once into a texture and copied onto the window each frame: drawn afresh it overdraws
// half the window twice, which a renderer that fills pixels on the CPU pays for every frame. Frame loop only.
#include "match/arena_geometry.hpp"
#include "match/match_state.hpp"

#include <functional>

namespace sf {
class RenderTarget;
class View;
}

namespace rz {

// Paints onto a target through two views: `square` for the window's units, `world` for the arena's.
using ArenaBasePainter = std::function<void(sf::RenderTarget& target, const sf::View& square, const sf::View& world)>;

// Draws the base for this grid and frame onto target (whose view is the window's, and is left so): from the
// cached texture when it can be made, repainted when the grid, the frame or the target's size changed;
// painted straight onto target otherwise. `outline` is how far the painting reaches outside the square.
void drawArenaBase(sf::RenderTarget& target, const ArenaGrid& grid, const ArenaFrame& frame, float windowWidth,
                   float windowHeight, float outline, const ArenaBasePainter& paint);

// Lets the cached texture go (at shutdown, while the window's context still exists).
void releaseArenaBase();

} // namespace rz
