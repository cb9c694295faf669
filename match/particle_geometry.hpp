#pragma once
// Turns a layer of particles into triangles, one run per texture and blend mode shared by neighbours, so that a
// layer of thousands of particles costs a handful of draw calls while the drawing order stays as stored.
#include "match/particle.hpp"

#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace rz {

struct ParticleBatch {
    const sf::Texture* texture = nullptr;
    sf::BlendMode blend;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
};

struct ParticleGeometry {
    std::vector<sf::Vertex> vertices; // six per drawn particle (two triangles)
    std::vector<ParticleBatch> batches;
    void clear();
};

// The pixel size of a texture. Tests and benchmarks pass their own: the geometry needs only sizes and identities,
// while a real texture cannot even be constructed without a GPU context.
using TextureSizeLookup = sf::Vector2u (*)(const sf::Texture* texture);
sf::Vector2u textureSizeOf(const sf::Texture* texture);

// Builds the geometry of one layer in order. Sheet frames advance here (once per drawn frame), so it changes the
// particles it draws. Skips particles that are scaled to nothing or carry no texture.
void buildParticleGeometry(std::vector<Particle>& particles, ParticleGeometry& geometry,
                           TextureSizeLookup sizeOf = textureSizeOf);

} // namespace rz
