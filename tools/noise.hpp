// Deterministic randomness for the generator: a seeded generator and lattice value noise that can tile.
#pragma once

#include <cstdint>

namespace gen {

// SplitMix64: tiny, fast and identical on every platform, so every build writes the same files.
class Rng {
public:
    explicit Rng(uint64_t seed)
        : state_(seed)
    {
    }
    uint64_t next();
    float uniform();                    // [0, 1)
    float range(float low, float high); // [low, high)

private:
    uint64_t state_;
};

// Value noise in [0, 1] on an integer lattice; periods of 0 mean no wrapping.
float valueNoise(float x, float y, uint32_t seed, int periodX = 0, int periodY = 0);
// Sum of octaves, each twice the frequency and half the weight; normalised to [0, 1].
float fractalNoise(float x, float y, uint32_t seed, int octaves, int periodX = 0, int periodY = 0);
// Three-dimensional value noise; the third axis wraps with periodZ when it is not 0.
float valueNoise3(float x, float y, float z, uint32_t seed, int periodZ = 0);
float fractalNoise3(float x, float y, float z, uint32_t seed, int octaves, int periodZ = 0);

} // namespace gen
