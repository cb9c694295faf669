/*
 * Draws the start reel over the arena square and advances it once per frame. advanceStartReel adds
 * a speed to the shared reel distance that depends on the time left, and clicks when a 72-unit
 * mark is crossed. drawStartScreen reads that distance to place the team names. resetStartReel
 * sets the distance back to zero. The texts are built once, on first draw, with their fonts.
 */
#include "match/start_screen.hpp"

#include "match/arena_geometry.hpp"
#include "match/match_hud.hpp"
#include "match/player.hpp"
#include "match/sound.hpp"
#include "match/sprite_batch.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <cmath>

namespace rz {

namespace {
struct StartTexts {
    sf::Text title{"GET READY", getFont("exo2"), 56};
    sf::Text hint{"", getFont("arial"), 24};
    sf::Text name{"", getFont("arial"), 44};
};

StartTexts& startTexts()
{
    static StartTexts texts;
    return texts;
}
} // namespace

// One reel for the whole program, shared by the update step and the draw.
StartReel& startReel()
{
    static StartReel reel;
    return reel;
}

// Above the 4-second minimum, every remaining millisecond adds 0.004 units per frame. For example,
// 6000 ms left gives 6 + 2000 x 0.004 = 14 units per frame. At 4000 ms or less the speed stays at
// 6.
float reelSpeed(std::int32_t remainingMilliseconds)
{
    const float beyond = static_cast<float>(std::max(0, remainingMilliseconds - StartScreenMinimumMilliseconds));
    return 6.0f + beyond * 0.004f;
}

// Counts boundary crossings by flooring both ends. For example, from 70 to 76 the count is
// floor(76/72) - floor(70/72) = 1 - 0 = 1.
std::int32_t reelClicks(float before, float after)
{
    return static_cast<std::int32_t>(std::floor(after / ReelStep) - std::floor(before / ReelStep));
}

bool startScreenShown(std::int32_t returnRemainingMilliseconds)
{
    return returnRemainingMilliseconds >= StartScreenMinimumMilliseconds;
}

void resetStartReel()
{
    startReel() = StartReel{};
}

void advanceStartReel(std::int32_t returnRemainingMilliseconds)
{
    StartReel& reel = startReel();
    const float before = reel.travelled;
    reel.travelled += reelSpeed(returnRemainingMilliseconds);
    if (reelClicks(before, reel.travelled) > 0)
        playSoundAt(audioPath("sound/click.wav"), 30); // one voice: several marks in one frame sound once
}

void drawStartScreen(sf::RenderTarget& target, std::int32_t localTeam, float windowWidth, float windowHeight)
{
    const StartReel& reel = startReel();

    const ArenaFrame arena = arenaFrame(windowWidth, windowHeight);
    const float centreX = arena.x + arena.side / 2.0f;
    const float centreY = arena.y + arena.side / 2.0f;
    // Half the visible window: 2.5 steps, or 180 units, above and below the centre line.
    const float windowHalf = ReelStep * 2.5f;
    {
        // The batch lives in its own scope so that its destructor flushes the backdrop before any
        // text is drawn over it.
        SpriteBatch batch(target);
        batch.quad(nullptr, {arena.x, arena.y}, {arena.side, arena.side}, {}, 0.0f, sf::Color(0, 0, 0, 170));
        batch.quad(nullptr, {arena.x + 60.0f, centreY - windowHalf}, {arena.side - 120.0f, 2.0f * windowHalf}, {}, 0.0f,
                   sf::Color(20, 20, 24, 230));
        batch.quad(nullptr, {arena.x + 60.0f, centreY - ReelStep / 2.0f}, {arena.side - 120.0f, ReelStep}, {}, 0.0f,
                   sf::Color(180, 120, 0, 120));
    }

    StartTexts& texts = startTexts();
    texts.title.setFillColor(sf::Color::White);
    drawCentredText(target, texts.title, centreX, centreY - windowHalf - 110.0f, 4.0f);

    // The names roll upward; the one crossing the middle line is the brightest.
    const std::int32_t first = static_cast<std::int32_t>(std::floor(reel.travelled / ReelStep)) - 2;
    for (std::int32_t k = first; k <= first + 5; ++k) {
        const float y = centreY + static_cast<float>(k) * ReelStep - reel.travelled;
        const float offset = std::fabs(y - centreY);
        if (offset > windowHalf - ReelStep / 4.0f)
            continue;
        // Keeps the team index in 0..TeamCount-1 even for negative k.
        const std::int32_t team = ((k % wire::TeamCount) + wire::TeamCount) % wire::TeamCount;
        const sf::Color* colour = teamColor(team);
        sf::Color shown = team == wire::TeamFireball ? sf::Color(255, 140, 30) : *colour;
        // Fades with distance from the centre line. An offset of 90 gives 255 x 0.5 = 127, and the
        // far edge is held at 15 percent.
        shown.a = static_cast<std::uint8_t>(255.0f * std::clamp(1.0f - offset / windowHalf, 0.15f, 1.0f));
        texts.name.setString(teamName(team));
        texts.name.setFillColor(shown);
        drawCentredText(target, texts.name, centreX, y - 26.0f, 2.0f);
    }

    texts.hint.setString(localTeam == wire::TeamFireball ? "You are the Fireball: hunt them down"
                             : localTeam >= 1 ? "You play for " + teamName(localTeam) + ": bring the gems home"
                                              : "The match is about to start");
    texts.hint.setFillColor(sf::Color(230, 230, 230));
    drawCentredText(target, texts.hint, centreX, centreY + windowHalf + 30.0f, 2.0f);
}

} // namespace rz
