#include "app/frame_drawables.hpp"

#include "resources/asset_store.hpp"

#include "app/widgets.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <memory>

namespace rz {

namespace {
std::unique_ptr<FrameDrawables> drawables;
constexpr float topBarHeight = 50.0f;

// The background never changes for a given view size, but drawn afresh it costs a clear, a blended full-screen
// quad and a textured strip each frame: on a renderer that fills pixels on the CPU that is most of a frame.
// It is drawn once into this texture and copied from it.
struct BackgroundLayer {
    sf::RenderTexture texture;
    sf::Vector2u size;
    bool usable = false;
};
std::unique_ptr<BackgroundLayer> background;

void paintBackground(sf::RenderTarget& target, float width, float height)
{
    sf::VertexArray backdrop(sf::Quads, 4);
    backdrop[0] = sf::Vertex(sf::Vector2f(0.0f, topBarHeight), sf::Color(130, 130, 130));
    backdrop[1] = sf::Vertex(sf::Vector2f(width, topBarHeight), sf::Color(108, 108, 108));
    backdrop[2] = sf::Vertex(sf::Vector2f(width, height), sf::Color(16, 16, 16));
    backdrop[3] = sf::Vertex(sf::Vector2f(0.0f, height), sf::Color(24, 24, 24));
    target.draw(backdrop);

    sf::RectangleShape floor(sf::Vector2f(width, height / 4.0f));
    floor.setPosition(0.0f, 0.75f * height);
    floor.setTexture(&getTexture("floor"));
    target.draw(floor, sf::BlendAdd);
}

// The cached layer for a view of width x height, painted when the size is new; null when render textures
// are not available (the caller paints directly then).
BackgroundLayer* backgroundFor(float width, float height)
{
    const sf::Vector2u size(static_cast<unsigned>(width + 0.5f), static_cast<unsigned>(height + 0.5f));
    if (size.x == 0 || size.y == 0)
        return nullptr;
    if (!background)
        background = std::make_unique<BackgroundLayer>();
    BackgroundLayer& layer = *background;
    if (layer.size != size) {
        layer.size = size;
        layer.usable = layer.texture.create(size.x, size.y);
        if (layer.usable) {
            layer.texture.clear(sf::Color::Black); // what the window is cleared to above the backdrop
            paintBackground(layer.texture, width, height);
            layer.texture.display();
        }
    }
    return layer.usable ? &layer : nullptr;
}
}

void resizeFrameDrawables(float width)
{
    if (!drawables)
        return;
    FrameDrawables& d = *drawables;
    d.topBar[0].position = sf::Vector2f(0.0f, 0.0f);
    d.topBar[1].position = sf::Vector2f(width, 0.0f);
    d.topBar[2].position = sf::Vector2f(width, topBarHeight);
    d.topBar[3].position = sf::Vector2f(0.0f, topBarHeight);
    d.topBarUnderline.setSize(sf::Vector2f(width, 2.0f));
    const float radius = 36.0f * (width / 1920.0f);
    d.avatarBadge.setRadius(radius);
    d.avatarBadge.setOrigin(radius, radius);
}

void buildFrameDrawables(float width, float)
{
    drawables = std::make_unique<FrameDrawables>();
    FrameDrawables& d = *drawables;
    resizeFrameDrawables(width);
    d.topBarUnderline.setPosition(0.0f, 49.0f);
    d.topBarUnderline.setFillColor(sf::Color::White);

    d.caption.setFont(getFont("arial"));
    d.caption.setStyle(sf::Text::Bold | sf::Text::Italic);
    d.caption.setCharacterSize(27);

    d.largeText.setFont(getFont("exo2"));
    d.largeText.setStyle(sf::Text::Bold);
    d.largeText.setCharacterSize(40);

    d.rowText.setFont(getFont("exo2"));
    d.rowText.setStyle(sf::Text::Bold);
    d.rowText.setCharacterSize(24);

    d.avatarBadge.setPointCount(30);
    d.avatarBadge.setOutlineColor(sf::Color::White);
    d.avatarBadge.setOutlineThickness(2.0f);
    d.avatarBadge.setPosition(50.0f, 50.0f);
}

void destroyFrameDrawables()
{
    drawables.reset();
    background.reset();
}

FrameDrawables& frameDrawables()
{
    return *drawables;
}

void drawBackground(sf::RenderTarget& target, float width, float height)
{
    BackgroundLayer* layer = backgroundFor(width, height);
    if (!layer) {
        paintBackground(target, width, height);
        return;
    }
    sf::Sprite copy(layer->texture.getTexture());
    copy.setScale(width / static_cast<float>(layer->size.x), height / static_cast<float>(layer->size.y));
    target.draw(copy, sf::BlendNone); // opaque everywhere: nothing beneath needs reading
}

void drawTopBar(sf::RenderTarget& target, const std::string& caption)
{
    FrameDrawables& d = *drawables;
    d.topBar[0].color = sf::Color(255, 180, 190, 112);
    d.topBar[1].color = sf::Color(255, 0, 80, 0);
    d.topBar[2].color = sf::Color(255, 0, 40, 0);
    d.topBar[3].color = sf::Color(255, 0, 40, 96);
    target.draw(d.topBar);
    target.draw(d.topBarUnderline);
    d.caption.setString(caption);
    d.caption.setFillColor(sf::Color::White);
    drawShadowedText(target, d.caption, sf::Vector2f(40.0f, 8.5f), sf::Vector2f(1.5f, 2.0f));
}

} // namespace rz
