/*
 * Builds one layer's triangle geometry. buildParticleGeometry walks the particles in stored order
 * and skips invisible or untextured ones. For each remaining particle, frameRectangle picks its
 * texture rectangle and advances sprite-sheet frames, its colour is clamped, and appendQuad
 * appends a rotated, scaled quad. Consecutive particles sharing a texture pointer and blend mode
 * extend the last batch; any change starts a new batch at the current vertex count, so the batches
 * cover the vertex array in order at six vertices per particle. The geometry is cleared first, so
 * its vectors keep their capacity from call to call.
 */
#include "match/particle_geometry.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

namespace rz {

namespace {

// Clamps before narrowing, so out-of-range colour fields saturate instead of wrapping: 300 becomes
// 255 and -5 becomes 0.
std::uint8_t channel(std::int32_t value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The part of the texture this particle shows now; advances a sheet's frame as it is drawn.
sf::IntRect frameRectangle(Particle& particle, const sf::Vector2u& textureSize)
{
    // A particle that is not animated, or a texture with a zero dimension, shows the whole texture
    // and leaves the frame state untouched.
    if (!particle.animated || textureSize.x == 0 || textureSize.y == 0)
        return {0, 0, static_cast<int>(textureSize.x), static_cast<int>(textureSize.y)};
    // A frame count of 0 is treated as 1, so the modulo below never divides by zero.
    const std::uint32_t frameCount = std::max(1u, particle.frameCount);
    // Frames run row by row, and a zero frame width means one column. Example: a 256-wide sheet
    // with 64-wide frames has 4 columns, so frame 5 sits at column 1, row 1, which is (64,
    // frameHeight).
    const std::uint32_t columns = particle.frameWidth == 0 ? 1u : std::max(1u, textureSize.x / particle.frameWidth);
    // The rectangle is taken before the frame advances, so this call draws the current frame and
    // the next call shows the following one.
    const sf::IntRect rectangle(static_cast<int>(particle.frame % columns * particle.frameWidth),
                                static_cast<int>(particle.frame / columns * particle.frameHeight),
                                static_cast<int>(particle.frameWidth), static_cast<int>(particle.frameHeight));
    // A countdown already at 0 counts as reaching 0 now: decrementing it would wrap and freeze the sheet.
    if (particle.frameCountdown <= 1) {
        // With frameDelay 3 the countdown runs 3, 2, 1 and then steps the frame, so each frame
        // shows for three builds.
        particle.frame = (particle.frame + 1) % frameCount;
        particle.frameCountdown = particle.frameDelay;
    } else {
        particle.frameCountdown -= 1;
    }
    return rectangle;
}

void appendQuad(std::vector<sf::Vertex>& vertices, const Particle& particle, const sf::IntRect& rectangle,
                sf::Color colour)
{
    const float width = static_cast<float>(rectangle.width);
    const float height = static_cast<float>(rectangle.height);
    // The origin sits at the rectangle's centre, halved in whole pixels.
    const float originX = static_cast<float>(rectangle.width / 2);
    const float originY = static_cast<float>(rectangle.height / 2);
    // Rotation is a whole number of degrees converted to radians. ax, bx, ay and by form the
    // rotation-times-scale matrix applied to each corner's offset from the origin.
    const float radians = static_cast<float>(particle.rotation) * 3.14159265f / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float ax = cosine * particle.scale.x;
    const float bx = -sine * particle.scale.y;
    const float ay = sine * particle.scale.x;
    const float by = cosine * particle.scale.y;
    // Each corner is taken relative to the origin, transformed, then moved to the particle's
    // position. Its texture coordinate is in pixels, matching the sheet rectangle.
    auto corner = [&](float localX, float localY, float u, float v) {
        const float x = localX - originX;
        const float y = localY - originY;
        return sf::Vertex(sf::Vector2f(particle.position.x + ax * x + bx * y, particle.position.y + ay * x + by * y),
                          colour, sf::Vector2f(u, v));
    };
    const float left = static_cast<float>(rectangle.left);
    const float top = static_cast<float>(rectangle.top);
    const sf::Vertex topLeft = corner(0.0f, 0.0f, left, top);
    const sf::Vertex topRight = corner(width, 0.0f, left + width, top);
    const sf::Vertex bottomRight = corner(width, height, left + width, top + height);
    const sf::Vertex bottomLeft = corner(0.0f, height, left, top + height);
    // Two triangles, top-left/top-right/bottom-right and top-left/bottom-right/bottom-left, which
    // is why each batch grows by six vertices.
    vertices.push_back(topLeft);
    vertices.push_back(topRight);
    vertices.push_back(bottomRight);
    vertices.push_back(topLeft);
    vertices.push_back(bottomRight);
    vertices.push_back(bottomLeft);
}

} // namespace

void ParticleGeometry::clear()
{
    vertices.clear();
    batches.clear();
}

sf::Vector2u textureSizeOf(const sf::Texture* texture)
{
    return texture->getSize();
}

void buildParticleGeometry(std::vector<Particle>& particles, ParticleGeometry& geometry, TextureSizeLookup sizeOf)
{
    geometry.clear();
    for (Particle& particle : particles) {
        // A particle is skipped only when both axes are near zero; one that is flat along a single
        // axis is still built.
        if (std::fabs(particle.scale.x) < 0.001f && std::fabs(particle.scale.y) < 0.001f)
            continue;
        if (!particle.texture)
            continue;
        // Frame state advances only for particles that pass the skips above.
        const sf::IntRect rectangle = frameRectangle(particle, sizeOf(particle.texture));
        const sf::Color colour(channel(particle.color.r), channel(particle.color.g), channel(particle.color.b),
                               particleAlpha(particle));
        // A new batch starts whenever the texture or the blend mode differs from the previous
        // drawn particle. Particles with the same pair that are not adjacent therefore get
        // separate batches, which keeps the draw order.
        if (geometry.batches.empty() || geometry.batches.back().texture != particle.texture
            || !(geometry.batches.back().blend == particle.blend)) {
            ParticleBatch batch;
            batch.texture = particle.texture;
            batch.blend = particle.blend;
            // firstVertex is the vertex count before this particle's quad is appended, so the
            // batch's range begins exactly at that quad.
            batch.firstVertex = geometry.vertices.size();
            geometry.batches.push_back(batch);
        }
        appendQuad(geometry.vertices, particle, rectangle, colour);
        geometry.batches.back().vertexCount += 6;
    }
}

} // namespace rz
