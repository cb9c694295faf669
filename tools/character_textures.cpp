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
    const std::vector<std::pair<float, Rgba>> heat = {
        {0.0f, rgb255(255, 255, 225)}, {0.25f, rgb255(255, 225, 90)}, {0.5f, rgb255(255, 140, 20)},
        {0.72f, rgb255(215, 55, 5)},   {0.88f, rgb255(110, 18, 4)},   {1.0f, rgb255(40, 6, 2)}};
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

Canvas gearlet(Rgba team)
{
    Canvas c(kSize, kSize);
    const Rgba light = mix(team, rgb255(255, 255, 255), 0.55f);
    const Rgba dark = scaled(team, 0.45f);
    shadePixels(c, 3, [&](float x, float y) {
        const float u = x / kSize * 2 - 1, v = y / kSize * 2 - 1;
        const float r = std::hypot(u, v), a = std::atan2(v, u);
        const float px = kSize / 2.f;  // pixels per unit
        // Background: dark steel, lit from the top.
        Rgba col = mix(rgb255(58, 62, 74), rgb255(16, 17, 22), (v + 1) / 2);
        // Gear body with a hub hole.
        const float gear = coverage((r - gearRadius(a)) * px);
        const float hole = coverage((r - 0.18f) * px);
        const float hub = coverage((r - 0.34f) * px) - hole;
        Rgba metal = mix(light, dark, std::clamp((v + 0.8f) / 1.6f, 0.f, 1.f));
        // Edge highlight along the gear's outline.
        const float outline = std::exp(-std::pow((r - gearRadius(a)) * px / 1.6f, 2.f));
        metal = mix(metal, light, 0.5f * outline);
        col = mix(col, metal, gear * (1 - hole));
        col = mix(col, scaled(team, 0.7f), 0.6f * hub);
        col = mix(col, rgb255(10, 10, 14), hole);
        // Bright rim in the team colour at the disc's edge.
        const float rim = smoothstep(0.84f, 0.9f, r) * (1.f - smoothstep(0.96f, 1.0f, r));
        col = mix(col, light, rim);
        col.a = coverage((r - 1.f) * px);
        return col;
    });
    return c;
}

}  // namespace

void addCharacterJobs(JobList& jobs)
{
    addTexture(jobs, "character/0", fireball);
    addTexture(jobs, "character/1", [] { return gearlet(rgb255(255, 230, 0)); });
    addTexture(jobs, "character/2", [] { return gearlet(rgb255(30, 100, 255)); });
    addTexture(jobs, "character/3", [] { return gearlet(rgb255(240, 20, 20)); });
    addTexture(jobs, "character/4", [] { return gearlet(rgb255(80, 230, 0)); });
}

}  // namespace gen
