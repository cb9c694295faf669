/*
 * Draws one panel per team beside the arena, stacked from the top of the arena square. Each frame
 * moves every panel's stored colour a step toward its team colour. It then finds the team's first
 * player and fills one batch with the panel's outline, gradient body, colour strip, avatar disc
 * and life pips. That batch is flushed before the name and its shadow are drawn as text on top.
 * The panel colours are shared state that persists across frames, and they start black, so the
 * strips fade in.
 */
#include "match/team_panels.hpp"

#include "match/arena_geometry.hpp"
#include "match/player.hpp"
#include "match/sprite_batch.hpp"
#include "online/avatar_cache.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace rz {

namespace {

constexpr float PanelMargin = 40.0f;
constexpr float PanelGap = 16.0f;
constexpr float PanelMaxHeight = 170.0f;
const sf::Color PanelOutline(64, 64, 64, 255);
const sf::Color EmptyFill(32, 32, 32, 255);
const sf::Color DimmedAvatar(80, 80, 80, 255);

// Scales the tweened colour rather than the target, and clamps each channel to 0..255 before
// narrowing it.
sf::Color scaled(const PanelColour& colour, float factor, std::uint8_t alpha)
{
    auto channel = [&](float value) { return static_cast<std::uint8_t>(std::clamp(value * factor, 0.0f, 255.0f)); };
    return sf::Color(channel(colour.current[0]), channel(colour.current[1]), channel(colour.current[2]), alpha);
}

sf::Text& nameText()
{
    static sf::Text text("", getFont("arial"), 30);
    return text;
}

struct PanelBox {
    float x, y, width, height;
};

// Width is the margin left of the arena minus 40 on each side, but never under 120. Height shares
// the arena side among four panels and three gaps, capped at 170. For example, a side of 800 gives
// (800 - 48) / 4 = 188, which is capped to 170. Team 3 then starts 2 x 186 below the arena top.
PanelBox panelBox(std::int32_t team, float windowWidth, float windowHeight)
{
    const ArenaFrame arena = arenaFrame(windowWidth, windowHeight);
    const float width = std::max(120.0f, arena.x - 2.0f * PanelMargin);
    const float height = std::min(PanelMaxHeight, (arena.side - 3.0f * PanelGap) / 4.0f);
    return {PanelMargin, arena.y + static_cast<float>(team - 1) * (height + PanelGap), width, height};
}

// An outline `thickness` wide just outside the rectangle, as four strips: the panel's body covers the inside,
// so filling it as well would only paint those pixels twice.
void outline(SpriteBatch& batch, float x, float y, float width, float height, float thickness, sf::Color colour)
{
    const float t = thickness;
    batch.quad(nullptr, {x - t, y - t}, {width + 2.0f * t, t}, {}, 0.0f, colour);
    batch.quad(nullptr, {x - t, y + height}, {width + 2.0f * t, t}, {}, 0.0f, colour);
    batch.quad(nullptr, {x - t, y}, {t, height}, {}, 0.0f, colour);
    batch.quad(nullptr, {x + width, y}, {t, height}, {}, 0.0f, colour);
}

} // namespace

// Grows the box by 2 on every side, the width of the empty panel's outline, and as far as the
// present panel's two 1-wide outlines reach.
sf::FloatRect teamPanelArea(std::int32_t team, float windowWidth, float windowHeight)
{
    const PanelBox box = panelBox(team, windowWidth, windowHeight);
    return sf::FloatRect(box.x - 2.0f, box.y - 2.0f, box.width + 4.0f, box.height + 4.0f);
}

PanelColours& panelColours()
{
    static PanelColours colours;
    return colours;
}

// For example, a channel at 0 aiming for 120 moves to 10 on the first frame. The snap ends the
// tween, which would otherwise only ever approach its target.
void stepPanelColour(PanelColour& colour)
{
    for (std::size_t c = 0; c < 3; ++c) {
        float& current = colour.current[c];
        const float target = colour.target[c];
        current += (target - current) / 12.0f;
        if (std::fabs(target - current) < 0.01f)
            current = target;
    }
}

// Returns the first match only, so a second player on the same team is never shown.
const PlayerView* teamPlayer(const ArenaSnapshot& snapshot, std::int32_t team)
{
    for (const PlayerView& player : snapshot.players)
        if (player.team == team)
            return &player;
    return nullptr;
}

bool panelEmpty(const PlayerView* player)
{
    return player == nullptr || player->lives <= 0;
}

float stripScale(bool empty)
{
    return empty ? 0.3f : 0.9f;
}

// For example, 3 lives gives 5 places with 3 filled, and 7 lives gives 7 places.
std::int32_t pipPlaces(std::int32_t lives)
{
    return lives < 6 ? 5 : lives;
}

void drawTeamPanels(sf::RenderTarget& target, const ArenaSnapshot& snapshot, float windowWidth, float windowHeight)
{
    const sf::Texture* gradient = &getTexture("ui/gray_gradient_2");
    sf::Text& name = nameText();

    for (std::int32_t team = wire::TeamYellow; team <= wire::TeamGreen; ++team) {
        PanelColour& colour = panelColours()[static_cast<std::size_t>(team)];
        const sf::Color& teamColour = *teamColor(team);
        // The target is reset from the team colour on every frame, so the tween always heads
        // toward the current team colour.
        colour.target = {static_cast<float>(teamColour.r), static_cast<float>(teamColour.g),
                         static_cast<float>(teamColour.b)};
        stepPanelColour(colour);

        const PlayerView* player = teamPlayer(snapshot, team);
        const bool empty = panelEmpty(player);
        const PanelBox box = panelBox(team, windowWidth, windowHeight);
        const float x = box.x;
        const float y = box.y;
        const float width = box.width;
        const float height = box.height;

        // One batch per panel, which its flush at the end of the panel sends before the text is
        // drawn.
        SpriteBatch batch(target);
        // Frame: grey outline for every panel, then the white one of a present player inside it.
        if (empty) {
            outline(batch, x, y, width, height, 2.0f, PanelOutline);
        } else {
            // A present player gets a grey line one unit further out, around a white line against
            // the body.
            outline(batch, x - 1.0f, y - 1.0f, width + 2.0f, height + 2.0f, 1.0f, PanelOutline);
            outline(batch, x, y, width, height, 1.0f, sf::Color::White);
        }
        batch.quad(gradient, {x, y}, {width, height}, {}, 0.0f, empty ? EmptyFill : sf::Color::White);

        // The team strip: bright at the left, fading to black toward the right.
        const sf::Color bright = scaled(colour, stripScale(empty), 220);
        const sf::Color dark(0, 0, 0, 0);
        const float stripWidth = width * 0.75f;
        batch.triangles(nullptr,
                        {sf::Vertex({x, y}, bright), sf::Vertex({x + stripWidth, y}, dark),
                         sf::Vertex({x + stripWidth, y + height}, dark), sf::Vertex({x, y}, bright),
                         sf::Vertex({x + stripWidth, y + height}, dark), sf::Vertex({x, y + height}, bright)});

        // Avatar in a circle on the left.
        const float avatarRadius = height * 0.3f;
        const sf::Vector2f avatarCentre(x + 16.0f + avatarRadius, y + height * 0.42f);
        const sf::Texture* avatar = nullptr;
        // The avatar carried by the player record comes first; otherwise one is looked up by
        // account.
        if (player)
            avatar = shownAvatar(player->avatar ? player->avatar : getAvatar(player->accountId));
        batch.ring(avatarCentre, avatarRadius, 2.0f, empty ? DimmedAvatar : sf::Color::White);
        // A texture of zero width counts as no picture and gets the dark grey disc instead.
        const bool pictured = avatar && avatar->getSize().x > 0;
        batch.disc(pictured ? avatar : nullptr, avatarCentre, avatarRadius,
                   !pictured   ? sf::Color(40, 40, 40, 255)
                       : empty ? DimmedAvatar
                               : sf::Color::White);

        // Lives: a filled pip per life among the places.
        const std::int32_t lives = player ? std::max(0, player->lives) : 0;
        const std::int32_t places = pipPlaces(lives);
        const float pipRadius = 7.0f;
        const float pipsLeft = avatarCentre.x + avatarRadius + 24.0f;
        const float pipsY = y + height * 0.72f;
        // The step is 22 units unless the places would run past 16 units short of the panel's
        // right edge. In that case they are squeezed to share that space evenly.
        const float pipStep = std::min(22.0f, (x + width - 16.0f - pipsLeft) / static_cast<float>(places));
        for (std::int32_t i = 0; i < places; ++i) {
            const sf::Vector2f centre(pipsLeft + pipRadius + pipStep * static_cast<float>(i), pipsY);
            if (i < lives) {
                batch.disc(nullptr, centre, pipRadius, teamColour, 16);
                batch.ring(centre, pipRadius, 1.5f, sf::Color::White, 16);
            } else {
                // An unfilled place is a grey ring drawn 1.5 units inside, so its outer edge meets
                // the pip radius.
                batch.ring(centre, pipRadius - 1.5f, 1.5f, sf::Color(120, 120, 120, 255), 16);
            }
        }
        batch.flush();

        name.setString(player ? player->name : teamName(team));
        name.setFillColor(empty ? sf::Color(150, 150, 150, 255) : sf::Color::White);
        // The name is drawn twice: first in black, offset by 2 units as a shadow, then in its own
        // colour on top.
        const sf::Vector2f namePosition(pipsLeft, y + height * 0.18f);
        name.setFillColor(sf::Color::Black);
        name.setPosition(namePosition + sf::Vector2f(2.0f, 2.0f));
        target.draw(name);
        name.setFillColor(empty ? sf::Color(150, 150, 150, 255) : sf::Color::White);
        name.setPosition(namePosition);
        target.draw(name);
        // These two text draws are counted here, since only the batch's flush counts its own
        // calls.
        matchDrawCalls() += 2;
    }
}

} // namespace rz
