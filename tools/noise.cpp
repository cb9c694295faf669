/*
 * Provides deterministic pseudo-random numbers and value noise over integer lattices in 2D and 3D.
 * Rng advances a counter and mixes it into a 64-bit value. The noise functions hash lattice
 * corners with a seed and blend them with a smooth fade. Wrapping lattice coordinates by a period
 * makes noise tile, and the fractal sums double frequency and period per octave so the tiling
 * survives.
 */
#include "noise.hpp"

#include <cmath>

namespace gen {

uint64_t Rng::next()
{
    // The state advances by a fixed step, and the result is scrambled with xor-shifts and
    // multiplies.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform()
{
    // Keeps the top 24 bits, giving a value in [0, 1).
    return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24);
}

float Rng::range(float low, float high)
{
    return low + (high - low) * uniform();
}

namespace {

uint32_t hash3(int x, int y, int z, uint32_t seed)
{
    // Mixes each coordinate into the seed with multiplies and rotates, then applies a final
    // avalanche.
    uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<uint32_t>(z) * 0x165667b1u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float lattice(int x, int y, int z, uint32_t seed)
{
    // The top 24 bits of the hash become a corner value in [0, 1).
    return static_cast<float>(hash3(x, y, z, seed) >> 8) / static_cast<float>(1u << 24);
}

int wrap(int v, int period)
{
    // A period of zero or less turns wrapping off.
    if (period <= 0)
        return v;
    const int m = v % period;
    // Shifts negative remainders up so that -1 with period 8 gives 7.
    return m < 0 ? m + period : m;
}

float fade(float t)
{
    // 6t⁵ − 15t⁴ + 10t³ has zero slope and curvature at 0 and 1, so cells join smoothly.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float valueNoise(float x, float y, uint32_t seed, int px, int py)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = fade(x - x0), fy = fade(y - y0);
    const int xa = wrap(x0, px), xb = wrap(x0 + 1, px), ya = wrap(y0, py), yb = wrap(y0 + 1, py);
    const float a = lattice(xa, ya, 0, seed), b = lattice(xb, ya, 0, seed);
    const float c = lattice(xa, yb, 0, seed), d = lattice(xb, yb, 0, seed);
    const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    // The result is a blend of corner values in [0, 1), so it stays in that range.
    return top + (bottom - top) * fy;
}

float fractalNoise(float x, float y, uint32_t seed, int octaves, int px, int py)
{
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, seed + static_cast<uint32_t>(o) * 1013u, px, py) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // Doubling the period along with the frequency keeps each octave tiling over the same
        // area.
        px *= 2;
        py *= 2;
        weight *= 0.5f;
    }
    // Dividing by the total weight keeps the sum in [0, 1).
    return sum / total;
}

float valueNoise3(float x, float y, float z, uint32_t seed, int pz)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)),
              z0 = static_cast<int>(std::floor(z));
    const float fx = fade(x - x0), fy = fade(y - y0), fz = fade(z - z0);
    // Only z wraps; x and y use raw lattice coordinates and do not tile.
    const int za = wrap(z0, pz), zb = wrap(z0 + 1, pz);
    float layer[2];
    for (int k = 0; k < 2; ++k) {
        const int zz = k ? zb : za;
        const float a = lattice(x0, y0, zz, seed), b = lattice(x0 + 1, y0, zz, seed);
        const float c = lattice(x0, y0 + 1, zz, seed), d = lattice(x0 + 1, y0 + 1, zz, seed);
        const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
        layer[k] = top + (bottom - top) * fy;
    }
    return layer[0] + (layer[1] - layer[0]) * fz;
}

float fractalNoise3(float x, float y, float z, uint32_t seed, int octaves, int pz)
{
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise3(x, y, z, seed + static_cast<uint32_t>(o) * 1013u, pz) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        z *= 2;
        pz *= 2;
        weight *= 0.5f;
    }
    return sum / total;
}

} // namespace gen
