#pragma once
// The shared immediate-mode pieces every screen draws with: glass button, nine-slice frame, image strip,
// shadowed text and the client's own cursor. They draw on the registered render window, in view units.
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace sf {
class Text;
class Texture;
class RenderTarget;
}

namespace rz {

enum ButtonResult : std::int32_t { ButtonIdle = 0, ButtonHover = 1, ButtonClicked = 2 };

// Behaviour of a button at (x, y, width, height) for the scaled pointer (mouseX, mouseY) and the left button's
// phase: inside is left <= x < right and top <= y < bottom (negative sizes too); a click fires on release.
std::int32_t buttonBehaviour(float x, float y, float width, float height, std::int32_t mouseX, std::int32_t mouseY,
                             std::int32_t leftButtonPhase);
// Which glass a button shows: lit under the pointer (the usual), or fixed by the caller to show a state.
enum ButtonLook : std::int32_t { ButtonLookByHover = 0, ButtonLookLit = 1, ButtonLookDim = 2 };
// The two halves of a button, for screens that act in their update step and only draw in their draw step:
// whether this frame's pointer clicks it (a release inside), and its glass and centred label.
bool buttonClicked(const sf::FloatRect& area);
void drawButton(const std::string& label, const sf::FloatRect& area, ButtonLook look = ButtonLookByHover);
// Both at once: draws the button and returns its behaviour for this frame's mouse state.
std::int32_t button(const std::string& label, float x, float y, float width, float height,
                    ButtonLook look = ButtonLookByHover);

struct NineSliceFrame {
    NineSliceFrame(const sf::Texture* texture, unsigned cornerWidth, unsigned cornerHeight);
    const sf::Texture* texture;
    unsigned cornerWidth;
    unsigned cornerHeight;
    float thickness; // drawn border size, equal to the corner height
    sf::Color colour = sf::Color::White;
    sf::RectangleShape piece; // reused for every piece
};

struct SlicePiece {
    sf::FloatRect drawn;     // position and size in view units
    sf::IntRect textureRect; // area of the texture
};
// The eight border pieces in drawing order: four corners (top-left, bottom-left, top-right, bottom-right),
// then the left, right, top and bottom edges. textureSize is the frame texture's size.
std::array<SlicePiece, 8> nineSlicePieces(const NineSliceFrame& frame, sf::Vector2u textureSize, float x, float y,
                                          float width, float height);
void drawFrame(NineSliceFrame& frame, float x, float y, float width, float height);

// Draws a whole texture stretched to a rectangle; a size of -1 means the texture's own size.
void drawImage(const std::string& textureName, float x, float y, float width, float height, std::uint8_t alpha);

// Draws the text twice: opaque black at position + shadowOffset, then in its own fill colour at position.
void drawShadowedText(sf::RenderTarget& target, sf::Text& text, sf::Vector2f position, sf::Vector2f shadowOffset);

struct CursorTriangle {
    sf::Vector2f corners[3];
    sf::Color colours[3];
};
// The white pointer triangle and the blue gradient triangle on top, at the scaled pointer position.
std::array<CursorTriangle, 2> cursorTriangles(std::int32_t mouseX, std::int32_t mouseY);
void drawCursor();

// Where the widgets draw: the registered render window, or the target set here (tests draw into a
// texture); null before either exists, and the widgets then only compute their behaviour.
sf::RenderTarget* widgetTarget();
void setWidgetTarget(sf::RenderTarget* target);

} // namespace rz
