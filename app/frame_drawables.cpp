/*
 * Keeps one heap-allocated FrameDrawables behind a file-local pointer. Build creates and styles
 * it, resize recomputes the width-dependent geometry, drawTopBar paints the bar each frame, and
 * destroy frees it along with the background. frameDrawables and drawTopBar dereference the
 * pointer without a check, so they belong only between build and destroy. Resize alone tolerates
 * the unbuilt state.
 */
#include "app/frame_drawables.hpp"

#include "resources/asset_store.hpp"

#include "app/background_layer.hpp"
#include "app/widgets.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <memory>

namespace rz {

namespace {
std::unique_ptr<FrameDrawables> drawables;
constexpr float topBarHeight = 50.0f;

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
    // The radius scales with the view width from 36 at 1920, so a 1280-wide view gives 36 × 1280 /
    // 1920 = 24.
    const float radius = 36.0f * (width / 1920.0f);
    d.avatarBadge.setRadius(radius);
    d.avatarBadge.setOrigin(radius, radius);
}

void buildFrameDrawables(float width, float)
{
    drawables = std::make_unique<FrameDrawables>();
    FrameDrawables& d = *drawables;
    // Build and any later resize lay the bar and badge out by the same rule.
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
    releaseBackground();
}

FrameDrawables& frameDrawables()
{
    return *drawables;
}

void drawTopBar(sf::RenderTarget& target, const std::string& caption)
{
    FrameDrawables& d = *drawables;
    // The colours are set on every draw. The left corners keep alpha 112 and 96, and the right
    // corners go to 0, so the bar fades out toward the right.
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
