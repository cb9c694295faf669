/*
 * Draws the match HUD in window units: the Classic timer band with its caption and seconds, the
 * countdown tick, and the Treasury gem column beside the arena. The two band texts are one pair of
 * sf::Text objects, built on first use and reused every frame. drawClassicTimer composes
 * drawTimerBand and drawBandTexts, and drawBandTexts centres each line through drawCentredText.
 * The Treasury column sends its backdrop, separators and gem squares through one SpriteBatch.
 */
#include "match/match_hud.hpp"

#include "match/arena_geometry.hpp"
#include "match/countdown_display.hpp"
#include "match/sound.hpp"
#include "match/sprite_batch.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace rz {

namespace {

// Geometry of the default 420-unit band; BandInner scales with the width, so a 210-unit band puts
// its inner vertices 126 × 210 / 420 = 63 units in from each end.
constexpr float BandWidth = 420.0f;
constexpr float BandTop = 12.0f;
constexpr float BandBottom = 96.0f;
constexpr float BandInner = 126.0f;

// Built once on first use, so the font must be loadable by the first band draw; only the strings
// and colours change afterwards.
struct BandTexts {
    sf::Text title{"", getFont("arial"), 20};
    sf::Text seconds{"", getFont("arial"), 48};
};

BandTexts& bandTexts()
{
    static BandTexts texts;
    return texts;
}

} // namespace

void drawCentredText(sf::RenderTarget& target, sf::Text& text, float centreX, float top, float shadowDrop)
{
    // Subtracting bounds.left cancels the glyphs' leading offset so the visible ink, not the text
    // origin, is centred; floor keeps the text on a whole unit.
    const sf::FloatRect bounds = text.getLocalBounds();
    const sf::Vector2f position(std::floor(centreX - bounds.width / 2.0f - bounds.left), top);
    const sf::Color own = text.getFillColor();
    // The shadow takes the text's own alpha so a faded caption fades its shadow too; the colour
    // and position are restored afterwards, so the final draw is the text itself over the shadow.
    text.setFillColor(sf::Color(0, 0, 0, own.a));
    text.setPosition(position.x, position.y + shadowDrop);
    target.draw(text);
    text.setFillColor(own);
    text.setPosition(position);
    target.draw(text);
    // One count for the shadow and one for the text.
    matchDrawCalls() += 2;
}

void drawTimerBand(sf::RenderTarget& target, float left, float width)
{
    const float inner = BandInner * width / BandWidth;
    const float xs[4] = {left, left + inner, left + width - inner, left + width};
    const std::uint8_t alphas[4] = {0, 150, 150, 0};
    std::vector<sf::Vertex> strip;
    // Four columns of two vertices form a triangle strip whose alpha runs 0, 150, 150, 0 across
    // the band, so it is solid over the middle and fades to clear at both ends.
    for (int i = 0; i < 4; ++i) {
        strip.emplace_back(sf::Vector2f(xs[i], BandTop), sf::Color(180, 120, 0, alphas[i]));
        strip.emplace_back(sf::Vector2f(xs[i], BandBottom), sf::Color(180, 120, 0, alphas[i]));
    }
    target.draw(strip.data(), strip.size(), sf::TriangleStrip);
    const sf::Texture* separator = &getTexture("ui/separator");
    // At least one unit, so a texture that reports height 0 still gives a visible line.
    const float separatorHeight = std::max(1.0f, static_cast<float>(separator->getSize().y));
    SpriteBatch batch(target);
    // The separators sit one unit above the band top (12) and one unit above its bottom (96).
    batch.quad(separator, {left, 11.0f}, {width, separatorHeight}, {}, 0.0f, sf::Color::White);
    batch.quad(separator, {left, 95.0f}, {width, separatorHeight}, {}, 0.0f, sf::Color::White);
    batch.flush();
    ++matchDrawCalls();
}

void drawBandTexts(sf::RenderTarget& target, float left, float width, const std::string& title, std::int32_t seconds)
{
    BandTexts& texts = bandTexts();
    const float centre = left + width / 2.0f;
    texts.title.setString(title);
    texts.title.setFillColor(sf::Color::White);
    drawCentredText(target, texts.title, centre, 16.0f, 2.0f);
    texts.seconds.setString(std::to_string(seconds));
    texts.seconds.setFillColor(sf::Color::White);
    drawCentredText(target, texts.seconds, centre, 32.0f, 3.0f);
}

void drawClassicTimer(sf::RenderTarget& target, std::int32_t remainingMilliseconds, float windowWidth)
{
    // The band hugs the right edge: in a 1280-wide window it spans x 860 to 1280, with the default
    // width.
    const std::int32_t seconds = shownSeconds(remainingMilliseconds);
    const float left = windowWidth - BandWidth;
    drawTimerBand(target, left);
    drawBandTexts(target, left, BandWidth, "TIME REMAINING", seconds);
}

void tickClassicTimer(std::int32_t remainingMilliseconds)
{
    // The tick plays only when tickDue answers true for the currently shown second.
    if (tickDue(shownSeconds(remainingMilliseconds)))
        playSound(audioPath("sound/tick.wav"));
}

void drawTreasuryColumn(sf::RenderTarget& target, const std::array<bool, wire::GemSlotCount>& gemSlots,
                        float windowWidth, float windowHeight)
{
    const ArenaFrame arena = arenaFrame(windowWidth, windowHeight);
    // Each gem square is a tenth of the arena's side, so the ten slots stacked from the top fill
    // exactly the arena's height; the column starts 16 units right of the arena.
    const float side = arena.side * 0.1f;
    const float left = arena.x + arena.side + 16.0f;
    const float top = arena.y;
    const float bottom = top + arena.side;
    const float middle = (top + bottom) / 2.0f;

    // The red backdrop: clear at the top and bottom, alpha 212 in the middle.
    const sf::Color upper(108, 12, 24, 0);
    const sf::Color centreColour(97, 10, 21, 212);
    const sf::Color lower(86, 9, 19, 0);
    SpriteBatch batch(target);
    // A null texture gives untextured triangles: two quads meeting at the middle, the upper one
    // fading in from clear and the lower one fading back out.
    batch.triangles(nullptr,
                    {
                        sf::Vertex({left, top}, upper),
                        sf::Vertex({left + side, top}, upper),
                        sf::Vertex({left + side, middle}, centreColour),
                        sf::Vertex({left, top}, upper),
                        sf::Vertex({left + side, middle}, centreColour),
                        sf::Vertex({left, middle}, centreColour),
                        sf::Vertex({left, middle}, centreColour),
                        sf::Vertex({left + side, middle}, centreColour),
                        sf::Vertex({left + side, bottom}, lower),
                        sf::Vertex({left, middle}, centreColour),
                        sf::Vertex({left + side, bottom}, lower),
                        sf::Vertex({left, bottom}, lower),
                    });
    const sf::Texture* separator = &getTexture("ui/separator_v");
    const float separatorWidth = std::max(1.0f, static_cast<float>(separator->getSize().x));
    // One separator stands just left of the column and one at its right edge, each as tall as the
    // arena.
    batch.quad(separator, {left - separatorWidth, top}, {separatorWidth, arena.side}, {}, 0.0f, sf::Color::White);
    batch.quad(separator, {left + side, top}, {separatorWidth, arena.side}, {}, 0.0f, sf::Color::White);
    for (std::size_t i = 0; i < wire::GemSlotCount; ++i) {
        // Slot i shows the gem type FirstGemType + i, so slot order follows the wire's gem type
        // order.
        const sf::Texture* gem = &getTexture(itemTextureName(wire::FirstGemType + static_cast<std::int32_t>(i)));
        // A filled slot is drawn as is; an empty one is tinted black at alpha 180, leaving a dark
        // square.
        batch.quad(gem, {left, top + side * static_cast<float>(i)}, {side, side}, {}, 0.0f,
                   gemSlots[i] ? sf::Color::White : sf::Color(0, 0, 0, 180));
    }
}

} // namespace rz
