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

// A seamless floor slab: the arena draws one per 20 x 20 cell, so each tile is a single bevelled stone
// with a half joint on every side; grey and low in contrast so that the red wall tint and players read.
Canvas stoneTile()
{
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    shadePixels(c, 2, [](float x, float y) {
        const float d = sdRoundedBox(x, y, kSize / 2.f, kSize / 2.f, kSize / 2.f - 2.5f, kSize / 2.f - 2.5f, 5.f);
        const float grain = fractalNoise(x / 6.f, y / 6.f, 99, 4, kSize / 6 + 1, kSize / 6 + 1) - 0.5f;
        const float mottling = fractalNoise(x / 20.f, y / 20.f, 7, 2) - 0.5f;
        // Bevel: the upper-left rim catches light, the lower-right rim falls into shade.
        const float rim = smoothstep(-6.f, -1.f, d);
        const float facing = ((kSize / 2.f - x) + (kSize / 2.f - y)) / kSize;
        // Mid-grey: additive flames and glows over it must still brighten it visibly.
        float v = 0.40f + 0.06f * grain + 0.05f * mottling + rim * facing * 0.14f;
        // The joint between slabs.
        v = v * (1.f - coverage(-d)) + 0.26f * coverage(-d);
        return Rgba{v, v, v * 1.02f, 1.f};
    });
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
