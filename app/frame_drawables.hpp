#pragma once
// The drawables that live from start-up to shutdown: top bar, underline, caption and the texts the screens
// share, plus the avatar badge. Frame loop only.
#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

namespace sf {
class RenderTarget;
}

namespace rz {

struct FrameDrawables {
    sf::VertexArray topBar{sf::Quads, 4};
    sf::RectangleShape topBarUnderline;
    sf::Text caption;   // "arial", bold italic, 27
    sf::Text largeText; // "exo2", bold, 40: the lobby screen
    sf::Text rowText;   // "exo2", bold, 24: menu and statistics rows (they change size and font per use)
    sf::CircleShape avatarBadge;
};

// Built at start-up for a view of width x height; destroyed at shutdown.
void buildFrameDrawables(float width, float height);
void destroyFrameDrawables();
// The window changed size: the bar, its underline and the badge follow the new view width (the rest is sized
// by the screens each frame). Nothing before the drawables are built.
void resizeFrameDrawables(float width);
FrameDrawables& frameDrawables();

// The translucent red bar, its white underline and the caption with its shadow.
void drawTopBar(sf::RenderTarget& target, const std::string& caption);

} // namespace rz
