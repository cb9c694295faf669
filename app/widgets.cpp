/*
 * Immediate-mode widgets that draw on whatever widgetTarget resolves to. A target set explicitly
 * takes precedence over the settings window; with neither, every draw returns early while button
 * hit-testing still works. A button reads the pointer's scaled position and left-button phase and
 * turns them into idle, hover or clicked through buttonBehaviour; drawButtonAs then picks lit or
 * dim glass from that result and the requested look, and centres the label. nineSlicePieces and
 * cursorTriangles only compute geometry, so drawFrame and drawCursor just feed those pieces to the
 * target.
 */
#include "app/widgets.hpp"

#include "app/mouse_state.hpp"
#include "app/settings.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>

namespace rz {

namespace {
// Null until setWidgetTarget is called; setting it back to null sends drawing to the settings
// window again.
sf::RenderTarget* chosenTarget = nullptr;
}

// Resolved on every draw rather than cached, so a new explicit target or window is used from the
// next call on.
sf::RenderTarget* widgetTarget()
{
    if (chosenTarget)
        return chosenTarget;
    return Settings::instance().window();
}

void setWidgetTarget(sf::RenderTarget* target)
{
    chosenTarget = target;
}

std::int32_t buttonBehaviour(float x, float y, float width, float height, std::int32_t mouseX, std::int32_t mouseY,
                             std::int32_t leftButtonPhase)
{
    // min/max normalise the rectangle so a negative width or height extends left or up from (x,
    // y): x = 100, width = -40 gives left 60, right 100.
    const float left = std::min(x, x + width);
    const float right = std::max(x, x + width);
    const float top = std::min(y, y + height);
    const float bottom = std::max(y, y + height);
    const float mx = static_cast<float>(mouseX);
    const float my = static_cast<float>(mouseY);
    // Half-open test: a pointer exactly on the right or bottom edge is outside, so two buttons
    // sharing an edge never both respond to one position.
    if (!(left <= mx && mx < right && top <= my && my < bottom))
        return ButtonIdle;
    // Any phase other than ButtonReleased inside counts only as hover, so the click fires on the
    // frame of release. A press inside followed by a release outside never clicks.
    return leftButtonPhase == ButtonReleased ? ButtonClicked : ButtonHover;
}

namespace {
std::int32_t pointerBehaviour(float x, float y, float width, float height)
{
    // The scaled coordinates are the pointer in view units, the same space as the widget
    // rectangles.
    const MouseState& pointer = mouse();
    return buttonBehaviour(x, y, width, height, pointer.scaledX, pointer.scaledY, pointer.buttons[sf::Mouse::Left]);
}

void drawButtonAs(std::int32_t result, const std::string& label, float x, float y, float width, float height,
                  ButtonLook look)
{
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;

    sf::RectangleShape body(sf::Vector2f(width, height));
    body.setPosition(x, y);
    // Only ButtonLookByHover looks at the result, and it lights the glass for both hover and
    // clicked; ButtonLookLit and ButtonLookDim ignore the pointer.
    const bool lit = look == ButtonLookLit || (look == ButtonLookByHover && result != ButtonIdle);
    body.setTexture(&getTexture(lit ? "ui/menu_box_glass_default" : "ui/menu_box_glass_disabled"));
    target->draw(body);

    // The character size follows the layout's vertical scale, so labels keep their proportion at
    // any window height: sy = 1.5 gives 48, and the cast truncates any fraction.
    const unsigned characterSize = static_cast<unsigned>(layoutScale().sy * 32.0f);
    sf::Text text(label, getFont("exo2"), characterSize);
    const sf::FloatRect bounds = text.getLocalBounds();
    // Horizontal centring uses the measured width. Vertical centring uses the character size and
    // also takes off the bounds' top offset: height 60, size 32, top 8 gives a label offset of 10.
    text.setPosition(x + (width - bounds.width) / 2.0f,
                     y + (height - static_cast<float>(characterSize) - bounds.top) / 2.0f);
    target->draw(text);
}
} // namespace

bool buttonClicked(const sf::FloatRect& area)
{
    // Computes behaviour only and draws nothing, so an update step may call it even when no target
    // exists.
    return pointerBehaviour(area.left, area.top, area.width, area.height) == ButtonClicked;
}

void drawButton(const std::string& label, const sf::FloatRect& area, ButtonLook look)
{
    // Reads the same pointer state as buttonClicked, so both halves agree when they are called in
    // the same frame.
    drawButtonAs(pointerBehaviour(area.left, area.top, area.width, area.height), label, area.left, area.top, area.width,
                 area.height, look);
}

std::int32_t button(const std::string& label, float x, float y, float width, float height, ButtonLook look)
{
    // Computed once and used for both drawing and the return value, so the glass shown always
    // matches what the caller acts on.
    const std::int32_t result = pointerBehaviour(x, y, width, height);
    drawButtonAs(result, label, x, y, width, height, look);
    return result;
}

// The corner height doubles as the drawn border thickness, so 16-pixel-high texture corners give a
// 16-unit border at any frame size.
NineSliceFrame::NineSliceFrame(const sf::Texture* frameTexture, unsigned width, unsigned height)
    : texture(frameTexture)
    , cornerWidth(width)
    , cornerHeight(height)
    , thickness(static_cast<float>(height))
{
}

std::array<SlicePiece, 8> nineSlicePieces(const NineSliceFrame& frame, sf::Vector2u textureSize, float x, float y,
                                          float width, float height)
{
    // Corners are drawn as t x t squares even when the texture corner is not square; the texture
    // rects use the raw cw x ch.
    const float t = frame.thickness;
    const int cw = static_cast<int>(frame.cornerWidth);
    const int ch = static_cast<int>(frame.cornerHeight);
    const int tw = static_cast<int>(textureSize.x);
    const int th = static_cast<int>(textureSize.y);
    // Edges stretch over whatever the corners leave: a 200 x 100 frame with t = 16 gets side edges
    // 68 high and top and bottom edges 168 wide.
    const float edgeHeight = height - 2 * t;
    const float edgeWidth = width - 2 * t;
    // The texture's centre inside the corners is never sampled, so the frame interior stays
    // undrawn. For a 64 x 64 texture with 16-pixel corners, the left edge samples (0, 16, 16, 32).
    return {{
        {{x, y, t, t}, {0, 0, cw, ch}},
        {{x, y + height - t, t, t}, {0, th - ch, cw, ch}},
        {{x + width - t, y, t, t}, {tw - cw, 0, cw, ch}},
        {{x + width - t, y + height - t, t, t}, {tw - cw, th - ch, cw, ch}},
        {{x, y + t, t, edgeHeight}, {0, ch, cw, th - 2 * ch}},
        {{x + width - t, y + t, t, edgeHeight}, {tw - cw, ch, cw, th - 2 * ch}},
        {{x + t, y, edgeWidth, t}, {cw, 0, tw - 2 * cw, ch}},
        {{x + t, y + height - t, edgeWidth, t}, {cw, th - ch, tw - 2 * cw, ch}},
    }};
}

void drawFrame(NineSliceFrame& frame, float x, float y, float width, float height)
{
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    // Without a texture the size counts as zero and the texture rects are skipped below, so the
    // eight pieces draw as plain rectangles in the frame's colour.
    const sf::Vector2u textureSize = frame.texture ? frame.texture->getSize() : sf::Vector2u(0, 0);
    // The shared piece is reconfigured on every call, which is why the frame is taken non-const.
    frame.piece.setTexture(frame.texture);
    frame.piece.setFillColor(frame.colour);
    for (const SlicePiece& slice : nineSlicePieces(frame, textureSize, x, y, width, height)) {
        frame.piece.setPosition(slice.drawn.left, slice.drawn.top);
        frame.piece.setSize(sf::Vector2f(slice.drawn.width, slice.drawn.height));
        if (frame.texture)
            frame.piece.setTextureRect(slice.textureRect);
        target->draw(frame.piece);
    }
}

void drawImage(const std::string& textureName, float x, float y, float width, float height, std::uint8_t alpha)
{
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    static sf::RectangleShape strip; // shared by every call, as the screens expect one image-strip shape
    const sf::Texture& texture = getTexture(textureName);
    const sf::Vector2u size = texture.getSize();
    // resetRect true refits the texture rect to each new texture; otherwise the shared strip would
    // keep the rect of the previous texture.
    strip.setTexture(&texture, true);
    // The white fill leaves the texture's colours unchanged and multiplies its alpha: 0 hides it,
    // 255 shows it as is.
    strip.setFillColor(sf::Color(255, 255, 255, alpha));
    strip.setPosition(x, y);
    // Only exactly -1 selects the texture's own size; any other value, negative included, is used
    // as given.
    strip.setSize(sf::Vector2f(width == -1 ? static_cast<float>(size.x) : width,
                               height == -1 ? static_cast<float>(size.y) : height));
    target->draw(strip);
}

void drawShadowedText(sf::RenderTarget& target, sf::Text& text, sf::Vector2f position, sf::Vector2f shadowOffset)
{
    // The shadow is drawn first so the text lands on top. The text is left at position with its
    // own fill colour.
    const sf::Color own = text.getFillColor();
    text.setFillColor(sf::Color::Black);
    text.setPosition(position + shadowOffset);
    target.draw(text);
    text.setFillColor(own);
    text.setPosition(position);
    target.draw(text);
}

std::array<CursorTriangle, 2> cursorTriangles(std::int32_t mouseX, std::int32_t mouseY)
{
    // The white triangle spans 32 units and the gradient one is inset by about 2, leaving a white
    // rim: at (100, 50) the coloured tip is (102, 52).
    const float x = static_cast<float>(mouseX);
    const float y = static_cast<float>(mouseY);
    const sf::Color white = sf::Color::White;
    return {{
        {{{x, y}, {x + 32, y + 16}, {x + 16, y + 32}}, {white, white, white}},
        {{{x + 2, y + 2}, {x + 30, y + 17}, {x + 17, y + 30}},
         {sf::Color(0, 180, 255), sf::Color(0, 140, 140), sf::Color(0, 80, 80)}},
    }};
}

void drawCursor()
{
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    // Six vertices, three per triangle, in the order cursorTriangles returns, so the white one is
    // drawn under the gradient in a single draw call.
    sf::VertexArray triangles(sf::Triangles, 6);
    std::size_t index = 0;
    for (const CursorTriangle& triangle : cursorTriangles(mouse().scaledX, mouse().scaledY))
        for (int corner = 0; corner < 3; ++corner)
            triangles[index++] = sf::Vertex(triangle.corners[corner], triangle.colours[corner]);
    target->draw(triangles);
}

} // namespace rz
