/*
 * Updates and draws the match results screen. advanceResults runs in the frame's update: it plays
 * the countdown tick and, when the Fireball won, adds four fire particles to the effect layer on
 * each call. drawResults then draws the heading band, the winning side's title in its colour, a
 * row of winners with avatar discs and names, and finally that particle layer. The shared texts
 * are built once on first use and restyled on every draw.
 */
#include "match/results_screen.hpp"

#include "match/countdown_display.hpp"
#include "match/match_hud.hpp"
#include "match/particle_atlas.hpp"
#include "match/particle_store.hpp"
#include "match/player.hpp"
#include "match/random_source.hpp"
#include "match/sound.hpp"
#include "match/sprite_batch.hpp"
#include "online/avatar_cache.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace rz {

namespace {

constexpr float HeadingWidth = 840.0f;
constexpr float AvatarRadius = 56.0f;
// Horizontal distance between the centres of neighbouring winners' avatars.
constexpr float WinnerSpacing = 300.0f;

struct ResultTexts {
    sf::Text victor{"VICTOR", getFont("exo2"), 40};
    sf::Text side{"", getFont("exo2"), 96};
    sf::Text winnerName{"", getFont("zrnic_rg"), 32};
};

// Built on the first call only, so later draws reuse the same text objects.
ResultTexts& resultTexts()
{
    static ResultTexts texts;
    return texts;
}

sf::Color sideColour(std::uint32_t winner)
{
    switch (winner) {
    case wire::WinnerFireball: return sf::Color(255, 140, 30);
    case wire::WinnerGearlets: return sf::Color(255, 220, 60);
    default: return sf::Color(170, 170, 170);
    }
}

// Embers and flames rising from the bottom of the window: a few new ones every frame while the Fireball's win shows.
void emitVictoryFire(float windowWidth, float windowHeight)
{
    // The explosion texture is chosen once per call, by a random digit from 0 to 8.
    const sf::Texture* fire[3] = {&getTexture("particle/fire/explosion0" + std::to_string(randomBelow(9))),
                                  &getTexture("particle/flare_0"), &getTexture("particle/spark2")};
    for (int i = 0; i < 4; ++i) {
        Particle ember;
        // Of the four particles added per call, the first uses the explosion texture, the second
        // the flare, and the last two the spark.
        const int kind = i == 0 ? 0 : i == 1 ? 1 : 2;
        ember.texture = fire[kind];
        // Each starts at a random x across the window, 20 pixels below its bottom edge. It moves
        // upward at a vertical speed of -3 to -7.99 and drifts sideways at -1 to 0.99.
        ember.position = {static_cast<float>(randomBelow(static_cast<std::int32_t>(windowWidth))),
                          windowHeight + 20.0f};
        ember.velocity = {static_cast<float>(randomBelow(200) - 100) * 0.01f,
                          -(3.0f + static_cast<float>(randomBelow(500)) * 0.01f)};
        // Lives 90 to 149 ticks.
        ember.life = 90 + randomBelow(60);
        ember.fadeTicks = 60.0f;
        // Explosion sprites get a scale of 0.22 to 0.36, flares 0.6 and sparks 0.5.
        const float scale = kind == 0 ? 0.22f + static_cast<float>(randomBelow(15)) * 0.01f : kind == 1 ? 0.6f : 0.5f;
        ember.scale = {scale, scale};
        ember.growth = {0.995f, 0.995f};
        ember.noGrowth = false;
        ember.rotation = randomBelow(360);
        ember.drag = 0.003f;
        // Red stays at 255, green ranges from 120 to 219 and blue from 0 to 59, giving
        // orange-to-yellow tones.
        ember.color = {255, 120 + randomBelow(100), randomBelow(60), 255};
        ember.blend = sf::BlendAdd;
        addParticle(ember);
    }
}

} // namespace

std::string winnerTitle(std::uint32_t winner)
{
    switch (winner) {
    case wire::WinnerFireball: return "FIREBALL";
    case wire::WinnerGearlets: return "ROREZIDO";
    default: return "NONE";
    }
}

// Keeps pointers into snapshot.players, so the result is usable only while that snapshot lives and
// its player vector is unchanged.
std::vector<const PlayerView*> winningPlayers(const ArenaSnapshot& snapshot, std::uint32_t winner)
{
    std::vector<const PlayerView*> winners;
    for (const PlayerView& player : snapshot.players)
        if ((winner == wire::WinnerFireball && player.isFireball())
            || (winner == wire::WinnerGearlets && player.isGearlet()))
            winners.push_back(&player);
    return winners;
}

void advanceResults(std::uint32_t winner, std::int32_t remainingMilliseconds, float windowWidth, float windowHeight)
{
    // When tickDue reports the shown second as due, a tick plays: below 5 seconds at volume 30
    // through playSoundAt, otherwise through playSound.
    const std::int32_t seconds = shownSeconds(remainingMilliseconds);
    if (tickDue(seconds)) {
        if (seconds < 5)
            playSoundAt(audioPath("sound/tick.wav"), 30);
        else
            playSound(audioPath("sound/tick.wav"));
    }
    // Fire is emitted on every update while the Fireball's win shows, so the shower lasts for the
    // whole screen.
    if (winner == wire::WinnerFireball)
        emitVictoryFire(windowWidth, windowHeight);
}

void drawResults(sf::RenderTarget& target, const ArenaSnapshot& snapshot, std::uint32_t winner, float windowWidth,
                 float windowHeight)
{
    // The band is centred: in a 1280-wide window its left edge is (1280 - 840) / 2 = 220.
    const float left = (windowWidth - HeadingWidth) / 2.0f;
    drawTimerBand(target, left, HeadingWidth);
    drawBandTexts(target, left, HeadingWidth, "RESULTS SCREEN", shownSeconds(snapshot.remainingMilliseconds));

    ResultTexts& texts = resultTexts();
    const float centre = windowWidth / 2.0f;
    texts.victor.setFillColor(sf::Color(230, 230, 230));
    drawCentredText(target, texts.victor, centre, windowHeight * 0.19f, 3.0f);
    texts.side.setString(winnerTitle(winner));
    texts.side.setFillColor(sideColour(winner));
    drawCentredText(target, texts.side, centre, windowHeight * 0.25f, 5.0f);

    const std::vector<const PlayerView*> winners = winningPlayers(snapshot, winner);
    const float rowY = windowHeight * 0.52f;
    // Centres the row of winners. With three winners the first sits 300 left of centre, the second
    // at the centre and the third 300 right. The empty check keeps size() - 1 from wrapping when
    // there are no winners.
    const float firstX = centre - WinnerSpacing * static_cast<float>(winners.size() - (winners.empty() ? 0 : 1)) / 2.0f;
    for (std::size_t i = 0; i < winners.size(); ++i) {
        const PlayerView& player = *winners[i];
        const sf::Vector2f at(firstX + WinnerSpacing * static_cast<float>(i), rowY);
        // The player's own avatar is preferred, otherwise one is looked up by account id. It
        // counts as a picture only when the texture exists and has a nonzero width; otherwise an
        // untextured dark grey disc is drawn.
        const sf::Texture* avatar = shownAvatar(player.avatar ? player.avatar : getAvatar(player.accountId));
        const bool pictured = avatar && avatar->getSize().x > 0;
        const sf::Color* colour = teamColor(player.team);
        // A fresh batch per winner, flushed before the name is drawn, so the text lands on top of
        // the disc.
        SpriteBatch batch(target);
        // The Fireball, or a team without a colour, gets an orange ring; every other team's ring
        // uses its team colour.
        batch.ring(at, AvatarRadius, 4.0f,
                   colour && player.team != wire::TeamFireball ? *colour : sf::Color(255, 140, 30), 48);
        batch.disc(pictured ? avatar : nullptr, at, AvatarRadius, pictured ? sf::Color::White : sf::Color(40, 40, 40),
                   48);
        batch.flush();
        texts.winnerName.setString(player.name);
        texts.winnerName.setFillColor(sf::Color::White);
        drawCentredText(target, texts.winnerName, at.x, at.y + AvatarRadius + 18.0f, 2.0f);
    }

    // The effect layer is drawn last, over the results, and its draw calls are added to the
    // match's count.
    if (winner == wire::WinnerFireball)
        matchDrawCalls() += drawParticleLayer(target, EffectLayer);
}

} // namespace rz
