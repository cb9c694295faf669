#pragma once
// Draws a particle layer in far fewer calls than one per texture change. A flame alternates smoke (alpha blended)
// and fire (additive) puffs from 34 different pictures, so neighbouring particles almost never share a texture or a
// blend mode. Here those pictures sit in one atlas with premultiplied alpha, where both blend modes are the one
// mode (One, OneMinusSrcAlpha): an alpha-blended particle keeps its alpha, an additive one is given alpha 0.
// Runs of atlas particles then go out as one draw call, in their stored order, with the picture unchanged up to
// rounding. Sheets and other textures are drawn as the store's batches. Frame loop only (needs the GL context).
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sf {
class Image;
class RenderTarget;
}

namespace rz {

struct ParticleGeometry;

// Alpha blending and additive blending over premultiplied colours.
extern const sf::BlendMode PremultipliedBlend;

// Where a source texture sits in the atlas, in atlas pixels, with its own size for scaling coordinates.
struct AtlasPlace {
    sf::FloatRect area;
    sf::Vector2f sourceSize;
};
using AtlasPlaces = std::map<const sf::Texture*, AtlasPlace>;

struct ParticleAtlas {
    sf::Texture texture;
    AtlasPlaces places;
};

// The names the atlas holds: the smoke and fire puffs, the flare, the spark and the five characters.
std::vector<std::string> atlasTextureNames();

// A copy of `image` reduced by a whole factor to fit in `cell` pixels (box filter) with premultiplied alpha.
sf::Image premultipliedCell(const sf::Image& image, unsigned cell);
// The colour an atlas vertex carries for a particle of colour `colour` drawn with `blend`.
sf::Color premultipliedColour(sf::Color colour, const sf::BlendMode& blend);
// Whether particles of this blend mode can join an atlas run.
bool atlasBlend(const sf::BlendMode& blend);

// Built on first use from the asset store's images. The smoke and fire puffs are drawn nowhere else, so their
// full-size textures then shrink to one pixel (a megabyte each); particles still name them, and the geometry takes
// their sizes from the atlas.
ParticleAtlas& particleAtlas();
// A texture's size as particles see it: an atlas source's own size, else the texture's.
sf::Vector2u particleTextureSize(const sf::Texture* texture);

// Rewrites the geometry's atlas batches to atlas coordinates and colours and merges neighbouring ones; the runs
// left, in order, are what to draw. Textures not in `atlas` keep their batch.
struct ParticleRun {
    const sf::Texture* texture = nullptr;
    sf::BlendMode blend;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
};
std::vector<ParticleRun> mergeIntoAtlasRuns(ParticleGeometry& geometry, const AtlasPlaces& places,
                                            const sf::Texture* atlasTexture);

// Draws one layer of the particle store with the view in force (as drawParticles does), through the atlas.
// Answers the number of draw calls it made.
std::size_t drawParticleLayer(sf::RenderTarget& target, std::size_t layer);

} // namespace rz
