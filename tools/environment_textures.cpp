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

// The arena's paving, one tile per 20 x 20 cell: five flagstones of their own shade laid so that the joints
// run on across the tile's edges, and the cell grid does not show as a net of lines. Mid-grey and calm so the
// red wall tint, the players and the flames stay readable; each stone lit from the top left like the walls.
struct Flagstone {
    float left, top, right, bottom; // texels of the 64 x 64 tile; the pattern repeats beyond it
    float shade;                    // the stone's own brightness offset
    float warmth;                   // > 0 warmer, < 0 cooler
};

Canvas stoneTile()
{
    constexpr int kSize = 64;
    constexpr float kJoint = 1.6f;  // half the width of a joint, texels
    constexpr float kCorner = 3.5f; // rounded stone corners widen the joints where they meet
    static const Flagstone stones[] = {
        {4, 4, 44, 40, 0.02f, 0.3f},     {44, 4, 68, 22, -0.035f, -0.4f}, {44, 22, 68, 40, 0.01f, 0.5f},
        {-4, 40, 26, 68, -0.02f, -0.2f}, {26, 40, 60, 68, 0.035f, 0.2f},
    };
    Canvas c(kSize, kSize);
    shadePixels(c, 3, [&](float x, float y) {
        // The stone under the sample: the one whose (periodic) rounded box it lies deepest in.
        const Flagstone* stone = nullptr;
        float d = 1e9f, sx = 0, sy = 0;
        for (const Flagstone& s : stones)
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    const float px = x + ox * kSize, py = y + oy * kSize;
                    const float e = sdRoundedBox(px, py, (s.left + s.right) / 2, (s.top + s.bottom) / 2,
                                                 (s.right - s.left) / 2, (s.bottom - s.top) / 2, kCorner);
                    if (e < d) {
                        d = e;
                        stone = &s;
                        sx = px;
                        sy = py;
                    }
                }
        const float depth = -d - kJoint; // texels inside the stone's face, negative in the joint
        const float face = smoothstep(-0.6f, 0.9f, depth);

        // The face: the stone's shade, broad mottling and fine grain (periodic, so the tile is seamless).
        const float mottling = fractalNoise(x / 16.f, y / 16.f, 31, 3, kSize / 16, kSize / 16) - 0.5f;
        const float grain = fractalNoise(x / 4.f, y / 4.f, 57, 2, kSize / 4, kSize / 4) - 0.5f;
        const float pits = smoothstep(0.80f, 0.9f, valueNoise(x / 2.f, y / 2.f, 83, kSize / 2, kSize / 2));
        float v = 0.47f + stone->shade + 0.07f * mottling + 0.05f * grain - 0.07f * pits;
        // Worn edges: light along the top and left of each stone, shade along its bottom and right.
        const float fromTop = sy - stone->top - kJoint, fromLeft = sx - stone->left - kJoint;
        const float fromBottom = stone->bottom - sy - kJoint, fromRight = stone->right - sx - kJoint;
        const float lit = std::max(1.f - smoothstep(0.f, 3.f, fromTop), 1.f - smoothstep(0.f, 3.f, fromLeft));
        const float shaded = std::max(1.f - smoothstep(0.f, 3.f, fromBottom), 1.f - smoothstep(0.f, 3.f, fromRight));
        v += 0.045f * lit - 0.05f * shaded;
        const float w = stone->warmth * 0.03f;
        Rgba surface{v * (1.f + w), v, v * (1.f - w) * 1.01f, 1.f};
        // The joint: dark grit, a little warmer than the stone.
        const float grit = 0.31f + 0.03f * grain;
        const Rgba joint{grit * 1.04f, grit, grit * 0.96f, 1.f};
        return mix(joint, surface, face);
    });
    return c;
}

} // namespace

void addEnvironmentJobs(JobList& jobs)
{
    addTexture(jobs, "_na", placeholder);
    addTexture(jobs, "floor", floorGlow);
    addTexture(jobs, "stonetile", stoneTile);
}

} // namespace gen
