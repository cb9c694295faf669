#pragma once
// The particle store: three layers of particles under one guard. The packet thread adds while the frame loop
// updates and draws; every add, the update, each layer's draw and the clear hold the guard, so none overlap.
#include "match/particle.hpp"
#include "match/particle_geometry.hpp"

#include <array>
#include <mutex>
#include <vector>

namespace rz {

constexpr std::size_t ParticleLayerCount = 3;
// Every emitter adds here; the arena draws it in world coordinates, the lobby and results screens too.
constexpr std::size_t EffectLayer = 1;

struct ParticleStore {
    std::mutex guard;
    std::array<std::vector<Particle>, ParticleLayerCount> layers;
    ParticleGeometry geometry; // reused by every draw, so a frame allocates nothing once warmed up
};

ParticleStore& particleStore();

void addParticle(const Particle& particle);
void addParticles(const std::vector<Particle>& particles);
// Once per frame, before the screen is drawn.
void updateParticles();
// Waits for the guard and empties all three layers at once: a clear deferred to the next update would also take
// whatever was added in between (the lobby flame of the same phase change).
void clearParticles();

// A copy of one layer, for tests and diagnostics.
std::vector<Particle> particleLayer(std::size_t layer);

} // namespace rz
