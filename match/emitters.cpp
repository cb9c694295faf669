/*
 * Builds particles for match and lobby effects and hands them to the particle store through
 * addParticle or addParticles. Each effect sets fixed sizes, lives and fade times and adds random
 * rotation, speed or tint. Multi-particle effects gather into a local vector and add it in one
 * call. The anonymous-namespace helpers set the texture, growth and colour in one place, and
 * appendFlame is shared by the Fireball and the flame points. drawInvulnerabilityGlow also draws
 * straight to a render target.
 */
#include "match/emitters.hpp"

#include "match/particle_store.hpp"
#include "match/player.hpp"
#include "match/random_source.hpp"
#include "resources/asset_store.hpp"
#include "resources/platform.hpp"
#include "online/text.hpp"
#include "resources/angles.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rz {

namespace {

Particle withTexture(const std::string& name)
{
    Particle particle;
    // Looks the texture up by name on each call and keeps a pointer into the asset store.
    particle.texture = &getTexture(name);
    return particle;
}

void setGrowth(Particle& particle, float growth)
{
    // Sets the per-tick scale factor on both axes and clears noGrowth, which emitLobbyFlame sets
    // instead to keep its size fixed.
    particle.growth = {growth, growth};
    particle.noGrowth = false;
}

std::int32_t randomRotation()
{
    return randomBelow(360);
}

// (cos a, -sin a) for a random angle a: screen y grows downward.
sf::Vector2f randomDirection()
{
    // Whole degrees only, converted to radians.
    const float angle = static_cast<float>(randomBelow(360)) * DegreesToRadians;
    return {std::cos(angle), -std::sin(angle)};
}

// c + (255 - c) x u per channel, truncated: u 0 keeps the colour, u 1 is white.
ParticleColor towardWhite(sf::Color colour, float u)
{
    // Truncates toward zero: c 100 and u 0.5 give 100 + 155 x 0.5 = 177.5, stored as 177. Alpha
    // keeps ParticleColor's default.
    auto mix = [u](std::uint8_t c) { return static_cast<std::int32_t>(c + (255.0f - c) * u); };
    ParticleColor result;
    result.r = mix(colour.r);
    result.g = mix(colour.g);
    result.b = mix(colour.b);
    return result;
}

std::string smokeName()
{
    // The two-digit suffix gives names such as blackSmoke00 and blackSmoke07.
    return "particle/smoke/blackSmoke" + twoDigitSuffix(randomBelow(25));
}

// The two smoke puffs and the fire blob shared by the Fireball and the flame points.
void appendFlame(std::vector<Particle>& out, sf::Vector2f position, std::uint8_t alpha, bool flamePoint)
{
    Particle smoke = withTexture(smokeName());
    smoke.position = position;
    smoke.life = 15;
    smoke.fadeTicks = 20.0f;
    smoke.scale = {0.036f, 0.036f};
    setGrowth(smoke, 1.01f);
    smoke.rotation = randomRotation();
    // The smoke rises faster than the haze and the fire (vertical speed up to 1.5 against 0.3) and
    // lives shorter.
    smoke.velocity = {0.0f, -static_cast<float>(randomBelow(150)) * 0.01f};
    // The caller's alpha caps both puffs, so a cloaked Fireball's smoke is faint too.
    smoke.color.maxAlpha = alpha;
    smoke.blend = sf::BlendAlpha;
    out.push_back(smoke);

    Particle haze = withTexture(smokeName());
    haze.position = position;
    haze.life = 20;
    haze.fadeTicks = 20.0f;
    haze.scale = {0.034f, 0.034f};
    setGrowth(haze, 1.01f);
    haze.rotation = randomRotation();
    haze.velocity = {0.0f, -static_cast<float>(randomBelow(30)) * 0.01f};
    haze.color.maxAlpha = alpha;
    haze.blend = sf::BlendAlpha;
    out.push_back(haze);

    Particle fire = withTexture("particle/fire/explosion0" + std::to_string(randomBelow(9)));
    fire.position = position;
    fire.life = 30;
    fire.fadeTicks = 35.0f;
    fire.scale = {0.04f, 0.04f};
    setGrowth(fire, 0.99f);
    fire.rotation = randomRotation();
    fire.velocity = {0.0f, -static_cast<float>(randomBelow(30)) * 0.01f};
    // Brightness from 0.8 up to just under 1.0 of 255; k 0 gives 204.
    const float value = (0.8f + static_cast<float>(randomBelow(20)) * 0.01f) * 255.0f;
    // Flame-point fire is warm and takes 60 percent of the given alpha: value 204 gives 204, 163,
    // 102 at alpha 153. The Fireball's fire is a grey of the same value at the full given alpha.
    if (flamePoint) {
        fire.fadeTicks = 30.0f;
        fire.color = {static_cast<std::int32_t>(value), static_cast<std::int32_t>(value * 0.8f),
                      static_cast<std::int32_t>(value * 0.5f), static_cast<std::int32_t>(alpha * 0.6f)};
    } else {
        const std::int32_t grey = static_cast<std::int32_t>(value);
        fire.color = {grey, grey, grey, alpha};
    }
    out.push_back(fire);
}

} // namespace

std::string twoDigitSuffix(std::int32_t value)
{
    std::string digits = std::to_string(value);
    // Only a one-character result is padded: 7 becomes 07, while 12 and 100 stay as they are.
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return digits;
}

void emitLobbyFlame()
{
    // A single immortal particle playing a 32-frame sheet of 128 x 256 frames, one frame every two
    // ticks. frameCountdown starts equal to frameDelay, so the first frame holds as long as the
    // rest. Each call adds another flame.
    Particle flame = withTexture("particle/fire01");
    flame.position = {0.0f, -82.0f};
    flame.immortal = true;
    flame.scale = {0.8f, 0.9f};
    flame.noGrowth = true;
    flame.animated = true;
    flame.frameWidth = 128;
    flame.frameHeight = 256;
    flame.frameCount = 32;
    flame.frameDelay = 2;
    flame.frameCountdown = 2;
    addParticle(flame);
}

void emitSpawnSparkle(sf::Vector2f position)
{
    std::vector<Particle> sparkles;
    // Ten flares in random directions, each with its own random RGB tint.
    for (int index = 0; index < 10; ++index) {
        Particle sparkle = withTexture("particle/flare_0");
        sparkle.position = position;
        sparkle.life = 20;
        sparkle.fadeTicks = 30.0f;
        sparkle.scale = {0.2f, 0.2f};
        setGrowth(sparkle, 0.97f);
        sparkle.rotation = randomRotation();
        sparkle.velocity = randomDirection() * (static_cast<float>(randomBelow(20)) * 0.02f);
        sparkle.color.r = randomBelow(256);
        sparkle.color.g = randomBelow(256);
        sparkle.color.b = randomBelow(256);
        sparkles.push_back(sparkle);
    }
    addParticles(sparkles);
}

void emitItemBurst(sf::Vector2f position, sf::Color itemColour)
{
    std::vector<Particle> burst;
    // A coloured flare that grows and a larger white one that shrinks overlap at the centre.
    Particle coloured = withTexture("particle/flare_0");
    coloured.position = position;
    coloured.life = 20;
    coloured.fadeTicks = 20.0f;
    coloured.scale = {0.8f, 0.8f};
    setGrowth(coloured, 1.02f);
    coloured.rotation = randomRotation();
    coloured.color = {itemColour.r, itemColour.g, itemColour.b, 255};
    burst.push_back(coloured);

    Particle white = withTexture("particle/flare_0");
    white.position = position;
    white.life = 20;
    white.fadeTicks = 20.0f;
    white.scale = {0.98f, 0.98f};
    setGrowth(white, 0.95f);
    white.rotation = randomRotation();
    burst.push_back(white);

    for (int index = 0; index < 10; ++index) {
        Particle spark = withTexture("particle/flare_0");
        spark.position = position;
        spark.life = 25;
        spark.fadeTicks = 25.0f;
        spark.scale = {0.2f, 0.2f};
        setGrowth(spark, 0.95f);
        spark.rotation = randomRotation();
        const sf::Vector2f direction = randomDirection();
        // Speed is (k x 0.01 + 0.2) x 5: k 0 gives 1.0 and k 79 gives 4.95, so no spark stands
        // still.
        spark.velocity = direction * ((static_cast<float>(randomBelow(80)) * 0.01f + 0.2f) * 5.0f);
        const float t = static_cast<float>(randomBelow(100)) * 0.01f;
        // u = 1 - t, giving each spark a random mix between the item's colour and white.
        spark.color = towardWhite(itemColour, 1.0f - t);
        burst.push_back(spark);
    }
    addParticles(burst);
}

void emitSteamPuff(sf::Vector2f position)
{
    std::vector<Particle> puffs;
    for (int index = 0; index < 10; ++index) {
        Particle puff = withTexture(smokeName());
        puff.position = position;
        puff.life = 50;
        puff.fadeTicks = 50.0f;
        puff.scale = {0.1f, 0.1f};
        setGrowth(puff, 0.99f);
        puff.rotation = randomRotation();
        // Horizontal speed within ±1.2 and vertical within ±0.32 spread the puff wide and flat;
        // drag slows it down.
        const float horizontal = (static_cast<float>(randomBelow(200)) * 0.01f - 1.0f) * 1.2f;
        const float vertical = (static_cast<float>(randomBelow(200)) * 0.01f - 1.0f) * 0.32f;
        puff.velocity = {horizontal, vertical};
        puff.drag = 0.02f;
        puffs.push_back(puff);
    }
    addParticles(puffs);
}

void emitTeleportTrail(sf::Vector2f from, sf::Vector2f to, sf::Color teamColour)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The test is also false for NaN, so a zero or undefined distance emits nothing.
    if (!(distance > 0.0f))
        return;
    float degrees;
    // Equal y takes exactly 0 or 180 degrees; other cases go through atan2 and back to degrees,
    // and the direction is rebuilt from that angle.
    if (from.y == to.y)
        degrees = to.x > from.x ? 0.0f : 180.0f;
    else
        degrees = std::atan2(dy, dx) / DegreesToRadians;
    const sf::Vector2f direction(std::cos(degrees * DegreesToRadians), std::sin(degrees * DegreesToRadians));
    // One speed is drawn once for every streak of this trail.
    const float speed = static_cast<float>(randomBelow(10)) * 0.03f;
    const sf::Texture* spark = &getTexture("particle/spark2");

    std::vector<Particle> trail;
    // A streak every 3 units, each with four dust motes. A distance of 10 walks 0, 3, 6 and 9,
    // giving 4 streaks and 16 dust motes, 20 particles in all.
    for (float walked = 0.0f; walked < distance; walked += 3.0f) {
        const sf::Vector2f point = from + direction * walked;
        Particle streak;
        streak.texture = spark;
        streak.position = point;
        streak.life = 8;
        streak.fadeTicks = 6.0f;
        streak.scale = {0.12f, 0.12f};
        setGrowth(streak, 0.99f);
        streak.velocity = direction * speed;
        streak.color = {teamColour.r, teamColour.g, teamColour.b, 255};
        trail.push_back(streak);
        for (int index = 0; index < 4; ++index) {
            Particle dust;
            dust.texture = spark;
            dust.position = point;
            dust.life = 48;
            dust.fadeTicks = 48.0f;
            dust.scale = {0.06f, 0.06f};
            setGrowth(dust, 0.98f);
            dust.rotation = randomRotation();
            dust.drag = 0.02f;
            // Dust leaves within about 10 degrees either side of the trail's heading.
            const float angle = (degrees + static_cast<float>(randomBelow(20) - 10)) * DegreesToRadians;
            const float dustSpeed = static_cast<float>(randomBelow(10)) * 0.03f;
            dust.velocity = sf::Vector2f(std::cos(angle), std::sin(angle)) * dustSpeed;
            // u runs from 0.6 down to 0.01, blending the team colour partway to white.
            dust.color = towardWhite(teamColour, 0.6f - static_cast<float>(randomBelow(60)) * 0.01f);
            trail.push_back(dust);
        }
    }
    addParticles(trail);
}

void emitHitFlash(sf::Vector2f position, std::int32_t team)
{
    // Only Gearlet teams get a hit flash; the Fireball and out-of-range teams get none.
    if (team < wire::TeamYellow || team >= wire::TeamCount)
        return;
    Particle flash = withTexture("particle/hit_" + toLower(teamName(team)));
    flash.position = position;
    // Life 16 matches 16 frames at one frame per tick, so the sheet plays once.
    flash.life = 16;
    flash.fadeTicks = 5.0f;
    flash.scale = {0.5f, 0.5f};
    setGrowth(flash, 1.0f);
    flash.rotation = randomRotation();
    flash.animated = true;
    flash.frameWidth = 256;
    flash.frameHeight = 256;
    flash.frameCount = 16;
    flash.frameDelay = 1;
    flash.frameCountdown = 1;
    addParticle(flash);
}

void emitSparkBurst(sf::Vector2f position, sf::Color teamColour)
{
    std::vector<Particle> sparks;
    for (int index = 0; index < 5; ++index) {
        Particle spark = withTexture("particle/spark2");
        spark.position = position;
        spark.life = 16;
        spark.fadeTicks = 12.0f;
        spark.scale = {0.5f, 0.5f};
        // Growth runs from 0.92 to 1.11, so some sparks shrink and some grow.
        setGrowth(spark, 0.92f + static_cast<float>(randomBelow(20)) * 0.01f);
        spark.rotation = randomRotation();
        spark.color = towardWhite(teamColour, 0.5f - static_cast<float>(randomBelow(50)) * 0.01f);
        sparks.push_back(spark);
    }
    addParticles(sparks);
}

void emitFireballFlame(sf::Vector2f position, std::uint8_t alpha)
{
    std::vector<Particle> flame;
    appendFlame(flame, position, alpha, false);
    addParticles(flame);
}

void emitFlamePointFlame(sf::Vector2f position)
{
    std::vector<Particle> flame;
    // Flame points always burn at full alpha with the warm tint.
    appendFlame(flame, position, 255, true);
    addParticles(flame);
}

void drawInvulnerabilityGlow(sf::RenderTarget& target, sf::Vector2f position, bool flagZero)
{
    const sf::Texture& flare = getTexture("particle/flare_0");
    // Milliseconds mod 9000 times 0.04 gives 0 to 360 degrees, one full turn every 9 seconds, so
    // the wrap shows no jump.
    const float angle = static_cast<float>(monotonicNanoseconds() / 1000000 % 9000) * 0.04f;
    sf::RectangleShape glow({34.0f, 34.0f});
    glow.setTexture(&flare);
    glow.setOrigin(17.0f, 17.0f);
    glow.setPosition(position);
    glow.setRotation(angle);
    // Two additive draws spin opposite ways: the first is untinted and the second is tinted by
    // flagZero.
    target.draw(glow, sf::BlendAdd);
    glow.setRotation(-angle);
    glow.setFillColor(flagZero ? sf::Color(255, 0, 212, 255) : sf::Color(0, 180, 220, 255));
    target.draw(glow, sf::BlendAdd);

    // Sheds a sparkle on about one call in four.
    if (randomBelow(4) != 0)
        return;
    Particle sparkle;
    sparkle.texture = &flare;
    sparkle.position = position;
    sparkle.life = 20;
    sparkle.fadeTicks = 30.0f;
    sparkle.scale = {0.2f, 0.2f};
    setGrowth(sparkle, 0.97f);
    sparkle.rotation = randomRotation();
    const sf::Vector2f direction = randomDirection();
    sparkle.velocity = direction * (static_cast<float>(randomBelow(20)) * 0.02f);
    const std::int32_t b = randomBelow(256);
    const std::int32_t low = randomBelow(b + 1);
    if (flagZero)
        sparkle.color = {255, low, b, 64};
    else
        sparkle.color = {low, b, 255, 255};
    addParticle(sparkle);
}

void emitBoostAfterimage(sf::Vector2f position, std::int32_t team, std::int32_t radius)
{
    // Unlike emitHitFlash, this accepts the Fireball team too.
    if (team < wire::TeamFireball || team >= wire::TeamCount)
        return;
    Particle afterimage = withTexture("character/" + std::to_string(team));
    const unsigned width = afterimage.texture->getSize().x;
    // An empty texture would cause a division by zero below, so it emits nothing instead.
    if (width == 0)
        return;
    // Scales the image to 2 x radius units wide: radius 5 on a 256-pixel texture gives 10 / 256 ≈
    // 0.039.
    const float scale = 2.0f * static_cast<float>(radius) / static_cast<float>(width);
    afterimage.position = position;
    afterimage.life = 20;
    afterimage.fadeTicks = 30.0f;
    afterimage.scale = {scale, scale};
    setGrowth(afterimage, 0.99f);
    addParticle(afterimage);
}

} // namespace rz
