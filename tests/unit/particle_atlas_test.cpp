// The particle atlas: premultiplied cells, premultiplied vertex colours, and neighbouring atlas batches merged into
// one run in their order while other textures keep theirs.
#include "match/particle_atlas.hpp"
#include "match/particle_geometry.hpp"

#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(ParticleAtlas, CellsAreReducedByWholeFactorsWithPremultipliedColour)
{
    sf::Image image;
    image.create(4, 2, sf::Color(200, 100, 50, 255));
    image.setPixel(1, 0, sf::Color(0, 0, 0, 0)); // a clear pixel adds no colour to its block
    image.setPixel(0, 1, sf::Color(0, 0, 0, 0));
    image.setPixel(1, 1, sf::Color(0, 0, 0, 0));
    const sf::Image cell = premultipliedCell(image, 2);
    ASSERT_EQ(cell.getSize(), sf::Vector2u(2, 1));
    EXPECT_EQ(cell.getPixel(0, 0), sf::Color(50, 25, 13, 64)); // one opaque pixel of four
    EXPECT_EQ(cell.getPixel(1, 0), sf::Color(200, 100, 50, 255));

    const sf::Image same = premultipliedCell(image, 8);
    EXPECT_EQ(same.getSize(), sf::Vector2u(4, 2));
}

TEST(ParticleAtlas, AdditiveLightCarriesNoAlphaAndBlendedColourIsPremultiplied)
{
    EXPECT_EQ(premultipliedColour(sf::Color(255, 128, 0, 128), sf::BlendAlpha), sf::Color(128, 64, 0, 128));
    EXPECT_EQ(premultipliedColour(sf::Color(255, 128, 0, 128), sf::BlendAdd), sf::Color(128, 64, 0, 0));
    EXPECT_EQ(premultipliedColour(sf::Color(10, 20, 30, 255), sf::BlendAdd), sf::Color(10, 20, 30, 0));
    EXPECT_TRUE(atlasBlend(sf::BlendAlpha));
    EXPECT_TRUE(atlasBlend(sf::BlendAdd));
    EXPECT_FALSE(atlasBlend(sf::BlendMultiply));
}

TEST(ParticleAtlas, NeighbouringAtlasBatchesBecomeOneRunInOrder)
{
    AtlasPlaces places;
    const sf::Texture* atlas = reinterpret_cast<const sf::Texture*>(0x4000);
    const sf::Texture* smoke = reinterpret_cast<const sf::Texture*>(0x1000); // identities only: never drawn
    const sf::Texture* fire = reinterpret_cast<const sf::Texture*>(0x2000);
    const sf::Texture* sheet = reinterpret_cast<const sf::Texture*>(0x3000);
    places[smoke] = {sf::FloatRect(2, 2, 128, 128), sf::Vector2f(512, 512)};
    places[fire] = {sf::FloatRect(134, 2, 128, 128), sf::Vector2f(512, 512)};

    ParticleGeometry geometry;
    auto add = [&](const sf::Texture* texture, sf::BlendMode blend) {
        geometry.batches.push_back({texture, blend, geometry.vertices.size(), 6});
        for (int i = 0; i < 6; ++i)
            geometry.vertices.emplace_back(sf::Vector2f(0, 0), sf::Color(255, 255, 255, 128),
                                           sf::Vector2f(i % 2 ? 512.0f : 0.0f, 256.0f));
    };
    add(smoke, sf::BlendAlpha);
    add(fire, sf::BlendAdd);
    add(smoke, sf::BlendAlpha);
    add(sheet, sf::BlendAdd);
    add(fire, sf::BlendAdd);
    add(smoke, sf::BlendMultiply); // a mode the atlas cannot stand for

    const std::vector<ParticleRun> runs = mergeIntoAtlasRuns(geometry, places, atlas);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].texture, atlas);
    EXPECT_EQ(runs[0].firstVertex, 0u);
    EXPECT_EQ(runs[0].vertexCount, 18u);
    EXPECT_EQ(runs[0].blend, PremultipliedBlend);
    EXPECT_EQ(runs[1].texture, sheet);
    EXPECT_EQ(runs[1].blend, sf::BlendAdd);
    EXPECT_EQ(runs[2].texture, atlas);
    EXPECT_EQ(runs[2].firstVertex, 24u);
    EXPECT_EQ(runs[3].texture, smoke);

    // Coordinates land in each picture's cell; colours are premultiplied, additive ones with alpha 0.
    EXPECT_EQ(geometry.vertices[0].texCoords, sf::Vector2f(2.0f, 66.0f));
    EXPECT_EQ(geometry.vertices[1].texCoords, sf::Vector2f(130.0f, 66.0f));
    EXPECT_EQ(geometry.vertices[7].texCoords, sf::Vector2f(262.0f, 66.0f));
    EXPECT_EQ(geometry.vertices[0].color, sf::Color(128, 128, 128, 128));
    EXPECT_EQ(geometry.vertices[6].color, sf::Color(128, 128, 128, 0));
    EXPECT_EQ(geometry.vertices[18].color, sf::Color(255, 255, 255, 128)); // the sheet's own batch, untouched
}

} // namespace
} // namespace rz
