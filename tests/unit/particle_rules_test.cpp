// The update and draw rules of particles, without a GPU: textures stand in by address with sizes of our choosing.
#include "match/particle_geometry.hpp"
#include "match/particle_store.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three distinct addresses stand in for textures (a real one needs a GPU context even to be constructed); the
// geometry never looks inside a texture, it only asks fakeSize for its size.
alignas(sf::Texture) unsigned char textureStandIns[3][sizeof(sf::Texture)];
const sf::Texture* const sheetTexture =
    reinterpret_cast<const sf::Texture*>(textureStandIns[0]); // 256 x 512: 2 x 2 frames of 128 x 256
const sf::Texture* const squareTexture = reinterpret_cast<const sf::Texture*>(textureStandIns[1]); // 64 x 64
const sf::Texture* const otherTexture = reinterpret_cast<const sf::Texture*>(textureStandIns[2]);  // 32 x 16

sf::Vector2u fakeSize(const sf::Texture* texture)
{
    if (texture == sheetTexture)
        return {256, 512};
    if (texture == squareTexture)
        return {64, 64};
    if (texture == otherTexture)
        return {32, 16};
    return {0, 0};
}

// A texture and a unit scale are what the draw rules check before they emit a quad, so this
// particle is always drawn.
rz::Particle visible(const sf::Texture* texture = squareTexture)
{
    rz::Particle particle;
    particle.texture = texture;
    particle.scale = {1.0f, 1.0f};
    return particle;
}

// Particles are passed by non-const reference because building the geometry advances sheet frames,
// and the tests read those frames back.
rz::ParticleGeometry build(std::vector<rz::Particle>& particles)
{
    rz::ParticleGeometry geometry;
    rz::buildParticleGeometry(particles, geometry, &fakeSize);
    return geometry;
}

// The particle store is global, so each test clears it on both sides to keep particles from
// leaking between tests.
class ParticleStoreTest : public ::testing::Test {
protected:
    void SetUp() override { rz::clearParticles(); }
    void TearDown() override { rz::clearParticles(); }
};

TEST(ParticleRules, AlphaFadesOnlyBelowFadeTicks)
{
    struct Case {
        std::int32_t life;
        float fadeTicks;
        std::int32_t maxAlpha;
        int alpha;
    };
    // Below fadeTicks, alpha is life * 255 / fadeTicks, truncated: life 5 gives 212.5, so 212, and
    // life 1 gives 42. A life equal to fadeTicks is still fully opaque.
    const Case cases[] = {
        {8, 6, 255, 255}, {7, 6, 255, 255}, {6, 6, 255, 255}, {5, 6, 255, 212}, {4, 6, 255, 170},
        {3, 6, 255, 127}, {2, 6, 255, 85},  {1, 6, 255, 42},  {5, 6, 64, 53}, // 212 scaled by 64 / 255, truncated
        {40, 20, 64, 64},                                                     // opaque, then scaled
        {3, 0, 255, 255}, // no fade at all rather than a division by zero
    };
    for (const Case& c : cases) {
        rz::Particle particle;
        particle.life = c.life;
        particle.fadeTicks = c.fadeTicks;
        particle.color.maxAlpha = c.maxAlpha;
        EXPECT_EQ(rz::particleAlpha(particle), c.alpha) << "life " << c.life << " fade " << c.fadeTicks;
    }
    // An immortal particle (the lobby flame: life pinned to 1, fade 50) burns at full strength, not at alpha 5.
    rz::Particle immortal;
    // An immortal particle ignores its life when alpha is computed, so only maxAlpha limits it.
    immortal.immortal = true;
    immortal.life = 1;
    EXPECT_EQ(rz::particleAlpha(immortal), 255);
    immortal.color.maxAlpha = 128;
    EXPECT_EQ(rz::particleAlpha(immortal), 128);
}

TEST(ParticleRules, OneTickMovesThenDampsAndGrows)
{
    rz::Particle particle;
    particle.position = {1.0f, 2.0f};
    particle.velocity = {10.0f, 20.0f};
    particle.scale = {1.0f, 2.0f};
    particle.growth = {0.5f, 3.0f};
    particle.noGrowth = false;
    particle.drag = 0.5f;
    // Position 1 + 10 = 11 and 2 + 20 = 22. The drag halves both velocity components, and growth
    // multiplies the scale: 1 * 0.5 and 2 * 3.
    EXPECT_TRUE(rz::advanceParticle(particle));
    EXPECT_EQ(particle.position, sf::Vector2f(11.0f, 22.0f)); // moved with the velocity before the drag
    EXPECT_EQ(particle.velocity, sf::Vector2f(5.0f, 10.0f));
    EXPECT_EQ(particle.scale, sf::Vector2f(0.5f, 6.0f));
    EXPECT_EQ(particle.life, 19);

    particle.gravity = 0.25f; // gravity replaces the vertical drag
    rz::advanceParticle(particle);
    // x is damped again, 5 * 0.5 = 2.5, while y gains the gravity instead, 10 + 0.25 = 10.25.
    EXPECT_EQ(particle.velocity, sf::Vector2f(2.5f, 10.25f));

    particle.noGrowth = true;
    rz::advanceParticle(particle);
    // The second tick grew the scale to 0.25 x 18. With noGrowth set, the third tick leaves it
    // there.
    EXPECT_EQ(particle.scale, sf::Vector2f(0.25f, 18.0f)); // unchanged since the last growth
}

TEST_F(ParticleStoreTest, ExpiredParticlesLeaveAndTheRestKeepTheirOrder)
{
    std::vector<rz::Particle> added;
    // After one update the two life-1 particles are gone, and the tags of the rest keep their
    // insertion order: 30, 20, 50.
    const std::int32_t lives[] = {3, 1, 2, 1, 5};
    for (std::int32_t life : lives) {
        rz::Particle particle;
        particle.life = life;
        particle.rotation = life * 10; // a tag to follow each one
        added.push_back(particle);
    }
    rz::Particle immortal;
    immortal.immortal = true;
    // An immortal particle starting at life 0 survives the update, and its life is set to 1.
    immortal.life = 0;
    immortal.rotation = 999;
    added.push_back(immortal);
    rz::addParticles(added);

    rz::updateParticles();
    auto layer = rz::particleLayer(rz::EffectLayer);
    ASSERT_EQ(layer.size(), 4u);
    EXPECT_EQ(layer[0].rotation, 30);
    EXPECT_EQ(layer[1].rotation, 20);
    EXPECT_EQ(layer[2].rotation, 50);
    EXPECT_EQ(layer[3].rotation, 999);
    EXPECT_EQ(layer[3].life, 1); // pinned

    // Five hundred updates outlast every mortal life in this test.
    for (int tick = 0; tick < 500; ++tick)
        rz::updateParticles();
    layer = rz::particleLayer(rz::EffectLayer);
    ASSERT_EQ(layer.size(), 1u); // only the immortal one survives every update
    EXPECT_EQ(layer[0].rotation, 999);

    rz::clearParticles();
    EXPECT_TRUE(rz::particleLayer(rz::EffectLayer).empty());
}

TEST_F(ParticleStoreTest, LifeOneIsNeverDrawnWhenTheUpdateComesFirst)
{
    rz::Particle particle = visible();
    particle.life = 1;
    rz::addParticle(particle);
    // Because the update runs before the build, a life-1 particle is removed before it is ever
    // drawn.
    rz::updateParticles();
    auto layer = rz::particleLayer(rz::EffectLayer);
    EXPECT_TRUE(layer.empty());
    EXPECT_TRUE(build(layer).vertices.empty());
}

TEST(ParticleRules, ParticlesScaledToNothingAreSkipped)
{
    struct Case {
        sf::Vector2f scale;
        bool drawn;
    };
    // A particle is skipped only when both axes are tiny in magnitude. One axis just above the
    // threshold, or a negative axis of -0.5, is enough to draw it.
    const Case cases[] = {
        {{0.0f, 0.0f}, false},
        {{0.0009f, -0.0009f}, false},
        {{0.0009f, 0.002f}, true},
        {{-0.5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        std::vector<rz::Particle> particles{visible()};
        particles[0].scale = c.scale;
        // A drawn particle is one quad of two triangles, six vertices.
        EXPECT_EQ(build(particles).vertices.size(), c.drawn ? 6u : 0u) << c.scale.x << ", " << c.scale.y;
    }
    std::vector<rz::Particle> untextured{visible()};
    // With no texture, the particle emits no vertices.
    untextured[0].texture = nullptr;
    EXPECT_TRUE(build(untextured).vertices.empty());
}

TEST(ParticleRules, QuadIsCentredScaledRotatedAndTinted)
{
    std::vector<rz::Particle> particles{visible(otherTexture)}; // 32 x 16, origin (16, 8)
    rz::Particle& particle = particles[0];
    particle.position = {100.0f, 50.0f};
    particle.scale = {2.0f, 0.5f};
    particle.rotation = 90;
    // The out-of-range channels are clamped: 300 becomes 255 and -4 becomes 0.
    particle.color = {10, 300, -4, 255};
    particle.life = 25; // half of the default fade
    const rz::ParticleGeometry geometry = build(particles);
    ASSERT_EQ(geometry.vertices.size(), 6u);
    // Top-left corner: local (-16, -8), scaled (-32, -4), rotated 90 degrees clockwise on screen (4, -32).
    const sf::Vertex& topLeft = geometry.vertices[0];
    EXPECT_NEAR(topLeft.position.x, 104.0f, 1e-3);
    EXPECT_NEAR(topLeft.position.y, 18.0f, 1e-3);
    EXPECT_EQ(topLeft.texCoords, sf::Vector2f(0.0f, 0.0f));
    // Bottom-right corner: local (16, 8), scaled (32, 4), rotated (-4, 32), so (96, 82). Its
    // texture coordinates are the full 32 x 16 texture.
    const sf::Vertex& bottomRight = geometry.vertices[2];
    EXPECT_NEAR(bottomRight.position.x, 96.0f, 1e-3);
    EXPECT_NEAR(bottomRight.position.y, 82.0f, 1e-3);
    EXPECT_EQ(bottomRight.texCoords, sf::Vector2f(32.0f, 16.0f));
    EXPECT_EQ(topLeft.color, sf::Color(10, 255, 0, 127)); // channels clamped, alpha 25 x 255 / 50
}

TEST(ParticleRules, SheetFramesAdvanceWhileDrawing)
{
    std::vector<rz::Particle> particles{visible(sheetTexture)};
    rz::Particle& particle = particles[0];
    particle.animated = true;
    particle.frameWidth = 128;
    particle.frameHeight = 256;
    particle.frameCount = 3;
    particle.frameDelay = 2;
    // With delay 2 and countdown 2, each frame is shown for two consecutive builds.
    particle.frameCountdown = 2;
    // Two columns: frame 0 at (0, 0), frame 1 at (128, 0), frame 2 at (0, 256); each shown for two draws.
    const sf::Vector2f expectedCorners[] = {{0, 0}, {0, 0}, {128, 0}, {128, 0}, {0, 256}, {0, 256}, {0, 0}};
    // The seventh build wraps from frame 2 back to frame 0 because frameCount is 3.
    for (const sf::Vector2f& corner : expectedCorners) {
        const rz::ParticleGeometry geometry = build(particles);
        ASSERT_EQ(geometry.vertices.size(), 6u);
        EXPECT_EQ(geometry.vertices[0].texCoords, corner);
        EXPECT_EQ(geometry.vertices[2].texCoords, corner + sf::Vector2f(128.0f, 256.0f));
    }
}

TEST(ParticleRules, SheetEdgeCasesKeepAnimating)
{
    struct Case {
        const char* what;
        std::uint32_t frameCount;
        std::uint32_t frameCountdown;
        std::uint32_t frameAfterThreeDraws;
    };
    // A frameCount of 0 leaves the frame at 0. A countdown of 0 or 1 advances on the first build
    // and again two builds later, reaching frame 2 after three builds.
    const Case cases[] = {
        {"frameCount 0 acts as one frame", 0, 1, 0},
        {"a countdown left at 0 still advances", 4, 0, 2},
        {"a countdown of 1 advances at once", 4, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<rz::Particle> particles{visible(sheetTexture)};
        rz::Particle& particle = particles[0];
        particle.animated = true;
        particle.frameWidth = 128;
        particle.frameHeight = 256;
        particle.frameCount = c.frameCount;
        particle.frameDelay = 2;
        particle.frameCountdown = c.frameCountdown;
        for (int draw = 0; draw < 3; ++draw)
            build(particles);
        EXPECT_EQ(particle.frame, c.frameAfterThreeDraws) << c.what;
        // The unsigned countdown must never be decremented past 0 into a huge value.
        EXPECT_LE(particle.frameCountdown, 2u) << c.what; // never wrapped round
    }
}

TEST(ParticleRules, NeighboursSharingTextureAndBlendShareOneBatch)
{
    std::vector<rz::Particle> particles;
    for (int index = 0; index < 3; ++index)
        particles.push_back(visible(squareTexture));
    particles.push_back(visible(otherTexture));
    particles.push_back(visible(otherTexture));
    // A different blend splits the batch even when the texture is the same.
    particles.back().blend = sf::BlendAlpha;
    particles.push_back(visible(squareTexture)); // same as the first run, but not its neighbour
    particles.push_back(visible(squareTexture));

    const rz::ParticleGeometry geometry = build(particles);
    ASSERT_EQ(geometry.batches.size(), 4u);
    // Three square particles make 18 vertices, then one batch of 6 for each blend of the other
    // texture, then two square particles for 12, totalling 42.
    const std::size_t counts[] = {18, 6, 6, 12};
    const sf::Texture* textures[] = {squareTexture, otherTexture, otherTexture, squareTexture};
    std::size_t first = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(geometry.batches[index].vertexCount, counts[index]);
        EXPECT_EQ(geometry.batches[index].firstVertex, first);
        EXPECT_EQ(geometry.batches[index].texture, textures[index]);
        first += counts[index];
    }
    EXPECT_TRUE(geometry.batches[2].blend == sf::BlendAlpha);
    EXPECT_EQ(geometry.vertices.size(), 42u);
}

} // namespace
