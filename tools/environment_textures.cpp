// The placeholder, the floor glow of every screen and the arena's stone tile.
#include "noise.hpp"
#include "texture_job.hpp"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

// The one ugly texture: a missing asset must stand out at once.
Canvas placeholder()
{
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            c.at(x, y) = ((x / 8 + y / 8) % 2) ? rgb255(255, 0, 255) : rgb255(0, 0, 0);
    return c;
}

// Drawn additively along the bottom quarter of the screen: a cool glow rising towards the bottom.
Canvas floorGlow()
{
    Canvas c(512, 128);
    const Rgba tint = rgb255(70, 130, 200);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float u = (x + 0.5f) / c.width() * 2 - 1;
            const float v = (y + 0.5f) / c.height();
            const float vertical = std::exp(-std::pow((v - 0.78f) / 0.22f, 2.f)) + 0.25f * smoothstep(0.2f, 1.f, v);
            const float horizontal = 0.55f + 0.45f * std::cos(u * 1.5707963f);
            const float shimmer = 0.85f + 0.3f * fractalNoise(x / 48.f, y / 10.f, 77, 3, 512 / 48 + 1, 0);
            const float k = std::min(1.f, 0.55f * vertical * horizontal * shimmer);
            c.at(x, y) = {tint.r * k, tint.g * k, tint.b * k, 1.f};
        }
    return c;
}

// A seamless flagstone tile: periodic Voronoi stones with thin mortar, grey and low in contrast.
Canvas stoneTile()
{
    constexpr int kSize = 64, kCells = 3;
    Rng rng(4242);
    float px[kCells][kCells], py[kCells][kCells], shade[kCells][kCells];
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            px[j][i] = (i + rng.range(0.2f, 0.8f)) * kSize / kCells;
            py[j][i] = (j + rng.range(0.2f, 0.8f)) * kSize / kCells;
            shade[j][i] = rng.range(-0.05f, 0.05f);
        }
    Canvas c(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float f1 = 1e9f, f2 = 1e9f, cellShade = 0;
            for (int j = 0; j < kCells; ++j)
                for (int i = 0; i < kCells; ++i)
                    for (int oy = -1; oy <= 1; ++oy)
                        for (int ox = -1; ox <= 1; ++ox) {
                            const float d = std::hypot(x + 0.5f - (px[j][i] + ox * kSize), y + 0.5f - (py[j][i] + oy * kSize));
                            if (d < f1) {
                                f2 = f1;
                                f1 = d;
                                cellShade = shade[j][i];
                            } else if (d < f2) {
                                f2 = d;
                            }
                        }
            const float edge = f2 - f1;
            const float mortar = 1.f - smoothstep(0.8f, 3.0f, edge);
            const float grain = fractalNoise(x / 8.f, y / 8.f, 99, 3, kSize / 8, kSize / 8) - 0.5f;
            const float bevel = smoothstep(2.f, 6.f, edge) * 0.04f;
            const float v = 0.66f + cellShade + 0.10f * grain + bevel - 0.16f * mortar;
            c.at(x, y) = {v, v, v * 1.02f, 1.f};
        }
    return c;
}

}  // namespace

void addEnvironmentJobs(JobList& jobs)
{
    addTexture(jobs, "_na", placeholder);
    addTexture(jobs, "floor", floorGlow);
    addTexture(jobs, "stonetile", stoneTile);
}

}  // namespace gen
