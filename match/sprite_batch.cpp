/*
 * Collects triangles for quads, discs, rings and ready-made vertex lists into one pending array
 * and sends it to the render target as a single triangle list. Each shape first calls use(), which
 * flushes the array when the texture or blend mode differs from the run being built. Shapes
 * therefore merge only with neighbours drawn the same way, and their order is kept. Every flush
 * adds one to the batch's own count and one to the shared match-wide counter.
 */
#include "match/sprite_batch.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cmath>

namespace rz {

namespace {
constexpr float Pi = 3.14159265f;

// Returns corner `index` of a regular polygon with `points` corners, relative to its centre. For
// example, with 4 points, index 0 gives (0, -radius) at the top of a y-down window and index 1
// gives (radius, 0).
sf::Vector2f corner(float index, unsigned points, float radius)
{
    // Corner 0 at the top, as the window library's circles start.
    const float angle = index * 2.0f * Pi / static_cast<float>(points) - Pi / 2.0f;
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}
} // namespace

// A function-local static handed out by reference, so callers can add their own draws to it or set
// it back to zero.
std::size_t& matchDrawCalls()
{
    static std::size_t calls = 0;
    return calls;
}

// A change of texture or blend flushes only when something is pending, so an empty batch takes the
// new state at no cost.
void SpriteBatch::use(const sf::Texture* texture, const sf::BlendMode& blend)
{
    if (!pending.empty() && (texture != currentTexture || !(blend == currentBlend)))
        flush();
    currentTexture = texture;
    currentBlend = blend;
}

// Texture coordinates are in pixels, so a null texture gives an extent of zero and every vertex
// samples at (0, 0).
sf::Vector2f SpriteBatch::textureSize() const
{
    if (!currentTexture)
        return {0.0f, 0.0f};
    const sf::Vector2u size = currentTexture->getSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

// The corners are rotated about `origin`, which is itself given in the rectangle's own units. With
// degrees 90 and origin at the centre, the quad turns in place. The texture coordinate maps a
// local x of 0..size.x onto 0..texture width, so the whole texture is stretched once over the
// rectangle.
void SpriteBatch::quad(const sf::Texture* texture, sf::Vector2f position, sf::Vector2f size, sf::Vector2f origin,
                       float degrees, sf::Color colour, const sf::BlendMode& blend)
{
    use(texture, blend);
    const float radians = degrees * Pi / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const sf::Vector2f textureExtent = textureSize();
    auto vertex = [&](float x, float y) {
        const float localX = x - origin.x;
        const float localY = y - origin.y;
        const sf::Vector2f place(position.x + cosine * localX - sine * localY,
                                 position.y + sine * localX + cosine * localY);
        const sf::Vector2f uv(size.x != 0.0f ? x / size.x * textureExtent.x : 0.0f,
                              size.y != 0.0f ? y / size.y * textureExtent.y : 0.0f);
        return sf::Vertex(place, colour, uv);
    };
    const sf::Vertex a = vertex(0.0f, 0.0f);
    const sf::Vertex b = vertex(size.x, 0.0f);
    const sf::Vertex c = vertex(size.x, size.y);
    const sf::Vertex d = vertex(0.0f, size.y);
    // Two triangles, a-b-c and a-c-d, since the batch draws only triangle lists.
    pending.insert(pending.end(), {a, b, c, a, c, d});
}

// Fewer than three corners cannot enclose an area, so nothing is added and no flush happens.
void SpriteBatch::disc(const sf::Texture* texture, sf::Vector2f centre, float radius, sf::Color colour, unsigned points,
                       const sf::BlendMode& blend)
{
    if (points < 3)
        return;
    use(texture, blend);
    const sf::Vector2f textureExtent = textureSize();
    const float diameter = 2.0f * radius;
    auto vertex = [&](sf::Vector2f offset) {
        const sf::Vector2f uv(diameter != 0.0f ? (offset.x + radius) / diameter * textureExtent.x : 0.0f,
                              diameter != 0.0f ? (offset.y + radius) / diameter * textureExtent.y : 0.0f);
        return sf::Vertex(centre + offset, colour, uv);
    };
    const sf::Vertex middle = vertex({0.0f, 0.0f});
    sf::Vertex previous = vertex(corner(0.0f, points, radius));
    // A fan written out as separate triangles; i % points makes the last triangle end back on
    // corner 0 and close the disc.
    for (unsigned i = 1; i <= points; ++i) {
        const sf::Vertex next = vertex(corner(static_cast<float>(i % points), points, radius));
        pending.insert(pending.end(), {middle, previous, next});
        previous = next;
    }
}

// Each segment is a quad between the inner and outer circles, split into two triangles. It always
// uses no texture and alpha blending, so a ring between textured shapes ends their run.
void SpriteBatch::ring(sf::Vector2f centre, float radius, float thickness, sf::Color colour, unsigned points)
{
    if (points < 3)
        return;
    use(nullptr, sf::BlendAlpha);
    for (unsigned i = 0; i < points; ++i) {
        const sf::Vector2f innerA = centre + corner(static_cast<float>(i), points, radius);
        const sf::Vector2f innerB = centre + corner(static_cast<float>((i + 1) % points), points, radius);
        const sf::Vector2f outerA = centre + corner(static_cast<float>(i), points, radius + thickness);
        const sf::Vector2f outerB = centre + corner(static_cast<float>((i + 1) % points), points, radius + thickness);
        pending.insert(pending.end(),
                       {sf::Vertex(innerA, colour), sf::Vertex(outerA, colour), sf::Vertex(outerB, colour),
                        sf::Vertex(innerA, colour), sf::Vertex(outerB, colour), sf::Vertex(innerB, colour)});
    }
}

void SpriteBatch::triangles(const sf::Texture* texture, const std::vector<sf::Vertex>& vertices,
                            const sf::BlendMode& blend)
{
    if (vertices.empty())
        return;
    use(texture, blend);
    pending.insert(pending.end(), vertices.begin(), vertices.end());
}

// Both counters rise only when vertices were actually sent.
void SpriteBatch::flush()
{
    if (pending.empty())
        return;
    sf::RenderStates states(currentBlend);
    states.texture = currentTexture;
    target->draw(pending.data(), pending.size(), sf::Triangles, states);
    pending.clear();
    ++calls;
    ++matchDrawCalls();
}

} // namespace rz
