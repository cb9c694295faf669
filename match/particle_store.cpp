#include "match/particle_store.hpp"

#include <cstddef>

namespace rz {

ParticleStore& particleStore()
{
    static ParticleStore store;
    return store;
}

void addParticle(const Particle& particle)
{
    ParticleStore& store = particleStore();
    std::lock_guard<std::mutex> lock(store.guard);
    store.layers[EffectLayer].push_back(particle);
}

void addParticles(const std::vector<Particle>& particles)
{
    if (particles.empty())
        return;
    ParticleStore& store = particleStore();
    std::lock_guard<std::mutex> lock(store.guard);
    auto& layer = store.layers[EffectLayer];
    layer.insert(layer.end(), particles.begin(), particles.end());
}

void updateParticles()
{
    ParticleStore& store = particleStore();
    std::lock_guard<std::mutex> lock(store.guard);
    for (auto& layer : store.layers) {
        // Advance every particle and close up over the dead ones in the same pass, keeping the survivors' order;
        // the tail is erased once at the end, never element by element inside the loop.
        std::size_t kept = 0;
        for (std::size_t index = 0; index < layer.size(); ++index) {
            if (!advanceParticle(layer[index]))
                continue;
            if (kept != index)
                layer[kept] = layer[index];
            ++kept;
        }
        layer.erase(layer.begin() + static_cast<std::ptrdiff_t>(kept), layer.end());
    }
}

void clearParticles()
{
    ParticleStore& store = particleStore();
    std::lock_guard<std::mutex> lock(store.guard);
    for (auto& layer : store.layers)
        layer.clear();
}

std::vector<Particle> particleLayer(std::size_t layer)
{
    ParticleStore& store = particleStore();
    std::lock_guard<std::mutex> lock(store.guard);
    return layer < ParticleLayerCount ? store.layers[layer] : std::vector<Particle>();
}

} // namespace rz
