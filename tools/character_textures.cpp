// The players: the molten Fireball (team 0) and the gear emblems of the four Gearlet teams.
// The client maps each texture onto a disc, so only the inscribed circle is ever seen.
#include "noise.hpp"
#include "texture_job.hpp"

#include <cmath>

namespace gen {
namespace {

constexpr int kSize = 128;

Canvas fireball()
{
    Canvas c(kSize, kSize);
    const std::vector<std::pair<float, Rgba>> heat = {{0.0f, rgb255(255, 255, 225)}, {0.25f, rgb255(255, 225, 90)},
                                                      {0.5f, rgb255(255, 140, 20)},  {0.72f, rgb255(215, 55, 5)},
                                                      {0.88f, rgb255(110, 18, 4)},   {1.0f, rgb255(40, 6, 2)}};
    shadePixels(c, 2, [&](float x, float y) {
        const float u = x / kSize * 2 - 1, v = y / kSize * 2 - 1;
        const float r = std::hypot(u, v);
        const float turbulence = fractalNoise(u * 3 + 10, v * 3 + 10, 5, 4) - 0.5f;
        const float veins = std::fabs(fractalNoise(u * 5, v * 5, 9, 3) - 0.5f);
        float t = r + 0.35f * turbulence * (0.4f + r);
        // Dark crust cracks in the outer half.
        t += (1.f - smoothstep(0.f, 0.06f, veins)) * 0.25f * smoothstep(0.35f, 0.8f, r);
        Rgba col = ramp(heat, std::clamp(t, 0.f, 1.f));
        // Dark rim right at the edge of the disc.
        col = mix(col, rgb255(30, 4, 0), smoothstep(0.88f, 1.0f, r));
        col.a = coverage((r - 1.f) * kSize / 2);
        return col;
    });
    return c;
}

// Radius of the gear outline at angle a (in the unit disc): eight rounded trapezoid teeth.
float gearRadius(float a)
{
    constexpr int kTeeth = 8;
    const float phase = std::fmod(a / (2 * 3.14159265f) * kTeeth + 100.f, 1.f);
    const float tooth = smoothstep(0.18f, 0.30f, phase) * (1.f - smoothstep(0.70f, 0.82f, phase));
    return 0.60f + 0.17f * tooth;
}

// Drawn 10 to 20 pixels across on a mid-grey floor, so the disc is built from broad bands that survive the
// shrinking: a dark outline that parts it from light stone, a bright rim in the team colour that parts it from
// dark stone and red walls, and inside them a gear of the full team colour on a darker ground.
Canvas gearlet(Rgba team)
{
    Canvas c(kSize, kSize);
    const Rgba light = mix(team, rgb255(255, 255, 255), 0.5f);
    const Rgba deep = scaled(team, 0.42f);
    const Rgba outline = mix(scaled(team, 0.12f), rgb255(8, 8, 10), 0.6f);
    shadePixels(c, 3, [&](float x, float y) {
        const float u = x / kSize * 2 - 1, v = y / kSize * 2 - 1;
        const float r = std::hypot(u, v), a = std::atan2(v, u);
        const float px = kSize / 2.f; // pixels per unit
        // Ground between the teeth: the team colour in shade, darker toward the bottom.
        Rgba col = mix(scaled(team, 0.62f), deep, (v + 1) / 2);
        // The gear, lit from the top left, with a bright edge along its teeth.
        const float gearEdge = 0.97f * gearRadius(a);
        const float gear = coverage((r - gearEdge) * px);
        const float lightness = std::clamp((u + v + 1.4f) / 2.8f, 0.f, 1.f);
        Rgba metal = mix(mix(team, light, 0.35f), scaled(team, 0.8f), lightness);
        metal = mix(metal, light, 0.6f * std::exp(-std::pow((r - gearEdge) * px / 2.f, 2.f)));
        col = mix(col, metal, gear);
        // The hub: a light ring around a dark axle hole.
        const float hub = coverage((r - 0.30f) * px) - coverage((r - 0.16f) * px);
        col = mix(col, light, 0.8f * hub);
        col = mix(col, rgb255(14, 14, 18), coverage((r - 0.16f) * px));
        // The rim: a bright band in the team colour, brightest at the top left, then the dark outline.
        const float rim = (1.f - coverage((r - 0.78f) * px)) * coverage((r - 0.90f) * px);
        const float glint = 0.35f * std::clamp(-(u + v) / 1.4f, 0.f, 1.f);
        col = mix(col, mix(light, rgb255(255, 255, 255), glint), rim);
        col = mix(col, outline, coverage((0.90f - r) * px));
        col.a = coverage((r - 1.f) * px);
        return col;
    });
    return c;
}

} // namespace

void addCharacterJobs(JobList& jobs)
{
    addTexture(jobs, "character/0", fireball);
    addTexture(jobs, "character/1", [] { return gearlet(rgb255(255, 230, 0)); });
    addTexture(jobs, "character/2", [] { return gearlet(rgb255(30, 100, 255)); });
    addTexture(jobs, "character/3", [] { return gearlet(rgb255(240, 20, 20)); });
    addTexture(jobs, "character/4", [] { return gearlet(rgb255(80, 230, 0)); });
}

} // namespace gen
