/*
 * Packs the particle pictures into one premultiplied-alpha atlas on first use and draws each
 * particle layer through it. particleAtlas reduces each named image into a padded cell, records
 * where its source texture sits, then frees the decoded images and the pixels of puffs drawn only
 * here. drawParticleLayer builds the layer's geometry, then mergeIntoAtlasRuns rewrites the atlas
 * batches' texture coordinates and colours in place and joins neighbouring atlas batches, so each
 * run is one draw call. The store's guard covers geometry building and drawing; the atlas is built
 * outside it.
 */
#include "match/particle_atlas.hpp"

#include "match/emitters.hpp"
#include "match/particle_geometry.hpp"
#include "match/particle_store.hpp"
#include "protocol/wire.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace rz {

namespace {
constexpr unsigned AtlasCell = 128; // puffs are drawn a few dozen pixels wide: 128 keeps every detail shown
constexpr unsigned CellPadding = 2; // transparent border, so smoothing never pulls in a neighbour
constexpr unsigned AtlasColumns = 8;

bool drawnOnlyThroughAtlas(const std::string& name)
{
    // rfind with a start position of 0 matches only at the front, so this is a starts-with test
    // for either prefix.
    return name.rfind("particle/smoke/", 0) == 0 || name.rfind("particle/fire/", 0) == 0;
}
}

// Colour and alpha both come out as src + dst x (1 - srcAlpha), which is alpha blending for
// premultiplied colours and pure addition when the source alpha is 0.
const sf::BlendMode PremultipliedBlend(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add,
                                       sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);

std::vector<std::string> atlasTextureNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i)
        names.push_back("particle/smoke/blackSmoke" + twoDigitSuffix(i));
    // Nine names, explosion00 to explosion08.
    for (int i = 0; i < 9; ++i)
        names.push_back("particle/fire/explosion0" + std::to_string(i));
    names.push_back("particle/flare_0");
    names.push_back("particle/spark2");
    for (int team = wire::TeamFireball; team < wire::TeamCount; ++team)
        names.push_back("character/" + std::to_string(team));
    return names;
}

sf::Image premultipliedCell(const sf::Image& image, unsigned cell)
{
    const sf::Vector2u size = image.getSize();
    // The factor is the longer side divided by the cell, rounded up and at least 1: a 600 x 300
    // image with cell 128 gives (600 + 127) / 128 = 5 and a 120 x 60 result, while a 100 x 60
    // image keeps factor 1.
    const unsigned factor = std::max(1u, (std::max(size.x, size.y) + cell - 1) / cell);
    const unsigned width = std::max(1u, size.x / factor);
    const unsigned height = std::max(1u, size.y / factor);
    sf::Image reduced;
    reduced.create(width, height, sf::Color::Transparent);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Average the premultiplied colour of the block, so that clear pixels add no colour.
            unsigned r = 0, g = 0, b = 0, a = 0, count = 0;
            for (unsigned dy = 0; dy < factor && y * factor + dy < size.y; ++dy)
                for (unsigned dx = 0; dx < factor && x * factor + dx < size.x; ++dx) {
                    const sf::Color c = image.getPixel(x * factor + dx, y * factor + dy);
                    // Each term is at most 255 x 255, so the colour sums hold channel times alpha.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++count;
                }
            // Dividing by 255 x count both averages the block and takes out the alpha factor, and
            // adding half the divisor rounds to nearest: a single pixel with r 200 and a 128 gives
            // (25600 + 127) / 255 = 100.
            const unsigned scale = 255 * count;
            reduced.setPixel(x, y,
                             sf::Color(static_cast<sf::Uint8>((r + scale / 2) / scale),
                                       static_cast<sf::Uint8>((g + scale / 2) / scale),
                                       static_cast<sf::Uint8>((b + scale / 2) / scale),
                                       static_cast<sf::Uint8>((a + count / 2) / count)));
        }
    return reduced;
}

sf::Color premultipliedColour(sf::Color colour, const sf::BlendMode& blend)
{
    // Multiplies a channel by alpha / 255, rounded: 255 at alpha 128 gives (32640 + 127) / 255 =
    // 128.
    auto times = [&](sf::Uint8 channel) { return static_cast<sf::Uint8>((channel * colour.a + 127) / 255); };
    // Additive light leaves the destination whole: alpha 0 under (One, OneMinusSrcAlpha).
    return sf::Color(times(colour.r), times(colour.g), times(colour.b), blend == sf::BlendAdd ? 0 : colour.a);
}

bool atlasBlend(const sf::BlendMode& blend)
{
    // Only these two modes can be rewritten into PremultipliedBlend; any other mode keeps its own
    // batch.
    return blend == sf::BlendAlpha || blend == sf::BlendAdd;
}

ParticleAtlas& particleAtlas()
{
    // The lambda runs once, on the first call; later calls return the finished atlas.
    static ParticleAtlas atlas = [] {
        ParticleAtlas made;
        const std::vector<std::string> names = atlasTextureNames();
        // Each cell step is 128 + 2 x 2 = 132 pixels, padding on both sides.
        const unsigned pitch = AtlasCell + 2 * CellPadding;
        // Rows rounded up: 41 names would need (41 + 7) / 8 = 6 rows.
        const unsigned rows = (static_cast<unsigned>(names.size()) + AtlasColumns - 1) / AtlasColumns;
        sf::Image sheet;
        sheet.create(AtlasColumns * pitch, rows * pitch, sf::Color::Transparent);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The source texture's address is the key that particles' batches are matched by
            // later.
            const sf::Texture* source = &getTexture(names[i]);
            const sf::Image& image = getImage(names[i]);
            if (image.getSize().x == 0 || image.getSize().y == 0 || source->getSize() != image.getSize())
                continue; // a missing picture keeps its own (placeholder) texture and batch
            const sf::Image cell = premultipliedCell(image, AtlasCell);
            // Cell i sits at column i % 8 and row i / 8: i = 10 gives left 2 x 132 + 2 = 266 and
            // top 132 + 2 = 134.
            const unsigned left = static_cast<unsigned>(i % AtlasColumns) * pitch + CellPadding;
            const unsigned top = static_cast<unsigned>(i / AtlasColumns) * pitch + CellPadding;
            sheet.copy(cell, left, top);
            AtlasPlace place;
            // The area is the reduced picture's own size, which can be smaller than the 128-pixel
            // cell.
            place.area = sf::FloatRect(static_cast<float>(left), static_cast<float>(top),
                                       static_cast<float>(cell.getSize().x), static_cast<float>(cell.getSize().y));
            place.sourceSize =
                sf::Vector2f(static_cast<float>(image.getSize().x), static_cast<float>(image.getSize().y));
            made.places[source] = place;
        }
        // Uploading the sheet needs the GL context, hence frame loop only; smoothing is why the
        // padding exists.
        made.texture.loadFromImage(sheet);
        made.texture.setSmooth(true);
        for (std::size_t i = 0; i < names.size(); ++i) {
            releaseImage(names[i]); // the cells are copied; the full-size pixels are not read again
            const sf::Texture* source = &getTexture(names[i]);
            // Only puffs that actually got a cell lose their pixels; one skipped above keeps its
            // texture for its own batch.
            if (drawnOnlyThroughAtlas(names[i]) && made.places.count(source) > 0)
                releaseTexturePixels(names[i]);
        }
        return made;
    }();
    return atlas;
}

sf::Vector2u particleTextureSize(const sf::Texture* texture)
{
    const AtlasPlaces& places = particleAtlas().places;
    if (const auto found = places.find(texture); found != places.end())
        return sf::Vector2u(static_cast<unsigned>(found->second.sourceSize.x),
                            static_cast<unsigned>(found->second.sourceSize.y));
    // Not an atlas source: the texture's own size, so the pointer must not be null.
    return texture->getSize();
}

std::vector<ParticleRun> mergeIntoAtlasRuns(ParticleGeometry& geometry, const AtlasPlaces& places,
                                            const sf::Texture* atlasTexture)
{
    std::vector<ParticleRun> runs;
    for (const ParticleBatch& batch : geometry.batches) {
        const auto place = places.find(batch.texture);
        const bool inAtlas = place != places.end() && atlasBlend(batch.blend);
        if (inAtlas) {
            const AtlasPlace& where = place->second;
            // The scale maps source pixels onto the reduced cell: a 512-wide source in a 128-wide
            // area gives 0.25, so texture x 256 becomes area.left + 64.
            const float sx = where.area.width / where.sourceSize.x;
            const float sy = where.area.height / where.sourceSize.y;
            for (std::size_t v = batch.firstVertex; v < batch.firstVertex + batch.vertexCount; ++v) {
                sf::Vertex& vertex = geometry.vertices[v];
                vertex.texCoords =
                    sf::Vector2f(where.area.left + vertex.texCoords.x * sx, where.area.top + vertex.texCoords.y * sy);
                vertex.color = premultipliedColour(vertex.color, batch.blend);
            }
            // Batches lie one after another in the vertex list, so a run grows by its neighbour's count.
            if (!runs.empty() && runs.back().texture == atlasTexture) {
                runs.back().vertexCount += batch.vertexCount;
                continue;
            }
            runs.push_back({atlasTexture, PremultipliedBlend, batch.firstVertex, batch.vertexCount});
        } else {
            runs.push_back({batch.texture, batch.blend, batch.firstVertex, batch.vertexCount});
        }
    }
    return runs;
}

std::size_t drawParticleLayer(sf::RenderTarget& target, std::size_t layer)
{
    // A layer index out of range draws nothing and reports zero calls.
    if (layer >= ParticleLayerCount)
        return 0;
    ParticleStore& store = particleStore();
    {
        // Nothing to draw needs no atlas: a screen that shows no effects never builds it.
        std::lock_guard<std::mutex> lock(store.guard);
        if (store.layers[layer].empty())
            return 0;
    }
    const ParticleAtlas& atlas = particleAtlas(); // outside the guard: the first build decodes dozens of pictures
    std::lock_guard<std::mutex> lock(store.guard);
    // The store's geometry is rebuilt under the guard each call, since the layer can change
    // between frames.
    buildParticleGeometry(store.layers[layer], store.geometry, particleTextureSize);
    const std::vector<ParticleRun> runs = mergeIntoAtlasRuns(store.geometry, atlas.places, &atlas.texture);
    for (const ParticleRun& run : runs) {
        sf::RenderStates states(run.blend);
        states.texture = run.texture;
        // Each run draws its slice of the shared vertex list, starting at its first vertex.
        target.draw(&store.geometry.vertices[run.firstVertex], run.vertexCount, sf::Triangles, states);
    }
    // One draw call per run.
    return runs.size();
}

} // namespace rz
