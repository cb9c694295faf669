// The particle atlas keeps only the textures it needs: once the smoke and fire puffs sit in it, their full-size
// textures shrink to one pixel, while a puff is still drawn at its picture's own size. Textures drawn elsewhere too
// keep their pixels.
#include "match/particle_atlas.hpp"
#include "match/particle_store.hpp"
#include "resources/asset_store.hpp"
#include "tests/support/match_world.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

namespace rz {
namespace {

// The columns of `image` holding a pixel brighter than the black it was cleared to.
unsigned paintedWidth(const sf::Image& image)
{
    unsigned left = image.getSize().x, right = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y).r > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left ? right - left + 1 : 0;
}

TEST(ParticleAtlasSizes, PuffTexturesShrinkOnceInTheAtlasAndPuffsKeepTheirDrawnSize)
{
    test::MatchWorld world;
    world.writeTexture("particle/smoke/blackSmoke00", 512, 512);
    world.writeTexture("particle/fire/explosion00", 512, 256);
    world.writeTexture("particle/flare_0", 128, 128);
    world.reset({});

    const sf::Texture& smoke = getTexture("particle/smoke/blackSmoke00");
    const sf::Texture& fire = getTexture("particle/fire/explosion00");
    const sf::Texture& flare = getTexture("particle/flare_0");
    ASSERT_EQ(smoke.getSize(), sf::Vector2u(512, 512));
    particleAtlas();

    struct Case {
        const sf::Texture* texture;
        sf::Vector2u stored;
        sf::Vector2u seen;
    };
    const Case cases[] = {
        {&smoke, {1, 1}, {512, 512}},
        {&fire, {1, 1}, {512, 256}},
        {&flare, {128, 128}, {128, 128}}, // also drawn as a sprite: kept whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.texture->getSize(), c.stored);
        EXPECT_EQ(particleTextureSize(c.texture), c.seen);
    }

    Particle puff;
    puff.texture = &smoke;
    puff.blend = sf::BlendAlpha;
    puff.position = {100.0f, 100.0f};
    puff.scale = {0.1f, 0.1f};
    puff.immortal = true;
    addParticle(puff);
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(200, 200));
    canvas.clear(sf::Color::Black);
    EXPECT_EQ(drawParticleLayer(canvas, EffectLayer), 1u);
    canvas.display();
    const unsigned width = paintedWidth(canvas.getTexture().copyToImage());
    EXPECT_GE(width, 49u) << "a puff is 512 x 0.1 pixels wide";
    EXPECT_LE(width, 53u);
}

} // namespace
} // namespace rz
