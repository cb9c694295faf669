#pragma once
// The window's background (the grey gradient under the top bar and the additive "floor" strip over the bottom
// quarter) and the large textured panels a screen lays on it. None of it changes while a screen shows, yet
// drawn afresh it overdraws the whole window once or twice a frame, which a renderer that fills pixels on the
// CPU pays for every frame. So it is painted once into a texture and copied, with the panels the screen drew
// on its previous frame baked in; a screen's first frame draws its panels itself. Frame loop only.
#include <SFML/Graphics/Rect.hpp>

#include <vector>

namespace sf {
class RenderTarget;
}

namespace rz {

struct NineSliceFrame;

// The coming frame shows `screen` (any number that tells the screens apart): panels recorded on the last frame
// are baked in only when it showed the same screen.
void beginBackgroundFrame(int screen);
// Starts the frame's picture: clears the target where the background will not cover all of it, then draws it.
void drawBackground(sf::RenderTarget& target, float width, float height);
// A screen's panel: the "ui/gray_gradient_2" texture stretched over area, then `glass` (may be null) around its
// border. Nothing the screen draws before it may overlap it: from the second frame on it lies beneath all of
// the screen. Skipped when the background already holds it, drawn onto target otherwise.
void drawBackgroundPanel(sf::RenderTarget& target, const sf::FloatRect& area, NineSliceFrame* glass = nullptr);
// A rectangle the screen paints opaquely over every frame: from the screen's second frame on, the background
// leaves it out (nothing of it would show).
void coverBackground(const sf::FloatRect& area);
// The parts of `whole` outside every hole, as rectangles that do not overlap.
std::vector<sf::FloatRect> uncoveredPieces(const sf::FloatRect& whole, const std::vector<sf::FloatRect>& holes);
// Lets the cached texture go (at shutdown, while the window's context still exists).
void releaseBackground();

} // namespace rz
