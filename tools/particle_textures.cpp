// Single-frame particle and effect textures. Additive ones carry their light in colour times alpha on a
// transparent background; alpha-blended ones (smoke, bubbles, shield) have soft alpha edges.
#include "noise.hpp"
#include "texture_job.hpp"

#include <cmath>
#include <cstdio>

namespace gen {
namespace {

// Light of intensity k in colour c: colour full, alpha carries the amount.
Rgba glow(const Rgba& c, float k)
{
    k = clamp01(k);
    return {c.r, c.g, c.b, k};
}

// Soft radial glow with a faint four-point star.
Canvas flare()
{
    Canvas c(128, 128);
    shadePixels(c, 1, [](float x, float y) {
        const float u = x / 64 - 1, v = y / 64 - 1;
        const float r = std::hypot(u, v);
        const float core = std::exp(-std::pow(r / 0.16f, 2.f));
        const float halo = 0.45f * std::exp(-r / 0.22f);
        const float star = 0.5f
            * (std::exp(-std::fabs(v) / 0.018f) * std::exp(-std::fabs(u) / 0.35f)
               + std::exp(-std::fabs(u) / 0.018f) * std::exp(-std::fabs(v) / 0.35f));
        const float k = (core + halo + star) * (1.f - smoothstep(0.8f, 1.f, r));
        return glow(mix(rgb255(255, 240, 220), rgb255(255, 255, 255), core), k);
    });
    return c;
}

// A thin bright streak, hottest in the middle.
Canvas spark()
{
    Canvas c(128, 32);
    shadePixels(c, 2, [](float x, float y) {
        const float u = x / 64 - 1, v = y / 16 - 1;
        const float along = std::pow(std::max(0.f, 1.f - std::fabs(u)), 1.5f);
        const float across = std::exp(-std::pow(v / (0.12f + 0.25f * along), 2.f));
        const float k = along * across * 1.2f + 0.3f * std::exp(-std::pow(std::hypot(u * 3, v) / 0.5f, 2.f));
        return glow(mix(rgb255(255, 220, 160), rgb255(255, 255, 255), across * along), k);
    });
    return c;
}

// Soap-bubble ring with a highlight; `rainbow` colours the ring by angle.
Canvas bubble(bool rainbow)
{
    Canvas c(64, 64);
    shadePixels(c, 3, [rainbow](float x, float y) {
        const float u = x / 32 - 1, v = y / 32 - 1;
        const float r = std::hypot(u, v);
        const float ring = std::exp(-std::pow((r - 0.86f) / (rainbow ? 0.1f : 0.07f), 2.f));
        const float inside = r < 0.9f ? 0.12f + 0.2f * r * r : 0.f;
        Rgba col = rainbow ? hsv(std::atan2(v, u) * 57.2958f + 180.f, 0.7f, 1.f) : rgb255(200, 235, 255);
        col.a = clamp01(ring * 0.95f + inside);
        const float spot = std::exp(-std::pow(std::hypot(u + 0.35f, v + 0.4f) / 0.18f, 2.f));
        col = over(Rgba{1, 1, 1, spot * 0.9f}, col);
        col.a *= coverage((r - 1.f) * 32);
        return col;
    });
    return c;
}

// A vertical beam, brightest at the bottom (its origin) and fading upwards.
Canvas beam()
{
    Canvas c(16, 128);
    shadePixels(c, 2, [](float x, float y) {
        const float u = x / 8 - 1, v = y / 128;
        const float across = std::exp(-std::pow(u / 0.45f, 2.f)) + 0.6f * std::exp(-std::pow(u / 0.15f, 2.f));
        const float along = std::pow(v, 1.4f) * (1.f - smoothstep(0.97f, 1.f, v) * 0.3f);
        return glow(rgb255(255, 255, 255), across * along);
    });
    return c;
}

// A small glowing orb: white core in a violet haze.
Canvas mind()
{
    Canvas c(64, 64);
    shadePixels(c, 2, [](float x, float y) {
        const float u = x / 32 - 1, v = y / 32 - 1;
        const float r = std::hypot(u, v);
        const float core = std::exp(-std::pow(r / 0.3f, 2.f));
        const float haze = std::exp(-r / 0.25f) * (1.f - smoothstep(0.75f, 1.f, r));
        Rgba col = mix(rgb255(170, 110, 255), rgb255(255, 250, 255), core);
        const float swirl = 0.8f + 0.2f * std::sin(std::atan2(v, u) * 3 + r * 9);
        col.a = clamp01(core + 0.8f * haze * swirl);
        return col;
    });
    return c;
}

// A hexagonal shield outline with an inner glow and a faint fill.
Canvas shieldIcon()
{
    Canvas c(128, 128);
    std::vector<Point> hexagon;
    for (int k = 0; k < 6; ++k) {
        const float a = (90.f + 60.f * k) * 0.0174533f;
        hexagon.push_back({64 + 58 * std::cos(a), 64 + 58 * std::sin(a)});
    }
    shadePixels(c, 2, [&](float x, float y) {
        const float d = sdPolygon(x, y, hexagon);
        const float line = std::exp(-std::pow((d + 3.f) / 2.6f, 2.f));
        const float innerGlow = d < 0 ? std::exp(d / 12.f) * 0.35f : 0.f;
        const float fill = d < 0 ? 0.16f : 0.f;
        Rgba col = mix(rgb255(90, 200, 255), rgb255(230, 250, 255), line);
        col.a = clamp01(line + innerGlow + fill) * coverage(d);
        return col;
    });
    return c;
}

// One smoke puff: a cluster of soft blobs roughened by fractal noise, lit from the top left; each seed
// gives a different shape.
// Smoke and fire puffs are drawn at scales of 0.03 to 0.1 (a Fireball's flame, a steam cloud): at 512 pixels a puff
// spans 15 to 50 world units, as big as the flame around a character should be.
constexpr int kPuffSize = 512;
constexpr float kPuffHalf = kPuffSize / 2.0f;

Canvas smoke(uint32_t seed)
{
    Canvas c(kPuffSize, kPuffSize);
    Rng rng(seed);
    struct Blob {
        float x, y, r;
    };
    std::vector<Blob> blobs;
    const int count = 5 + static_cast<int>(rng.uniform() * 4);
    for (int i = 0; i < count; ++i) {
        const float a = rng.range(0, 6.2831853f), d = rng.range(0.f, 0.32f);
        blobs.push_back({d * std::cos(a), d * std::sin(a), rng.range(0.26f, 0.42f)});
    }
    const float ox = rng.range(0, 50), oy = rng.range(0, 50);
    const float tone = rng.range(0.42f, 0.52f);
    auto density = [&](float u, float v) {
        float sum = 0;
        for (const Blob& b : blobs)
            sum += std::exp(-((u - b.x) * (u - b.x) + (v - b.y) * (v - b.y)) / (b.r * b.r));
        const float n = fractalNoise(u * 2.2f + ox, v * 2.2f + oy, seed, 4);
        const float edge = 1.f - smoothstep(0.55f, 0.99f, std::hypot(u, v));
        const float soft = (1.f - std::exp(-sum * 0.8f)) * (0.3f + 0.95f * n);
        return smoothstep(0.12f, 0.95f, soft) * edge;
    };
    shadePixels(c, 1, [&](float x, float y) {
        const float u = x / kPuffHalf - 1, v = y / kPuffHalf - 1;
        const float d = density(u, v);
        if (d <= 0)
            return Rgba{};
        const float lit = clamp01(0.5f + (d - density(u - 0.06f, v - 0.06f)) * 1.5f);
        const float k = tone * (0.75f + 0.5f * lit);
        return Rgba{k, k, k * 1.03f, d * 0.9f};
    });
    return c;
}

// One fireball blob: white-yellow centre through orange to a red edge, ragged by noise.
Canvas explosion(uint32_t seed)
{
    Canvas c(kPuffSize, kPuffSize);
    Rng rng(seed);
    const float ox = rng.range(0, 40), oy = rng.range(0, 40);
    const std::vector<std::pair<float, Rgba>> heat = {{0.0f, rgb255(255, 255, 235)},
                                                      {0.25f, rgb255(255, 230, 110)},
                                                      {0.5f, rgb255(255, 140, 30)},
                                                      {0.75f, rgb255(220, 50, 10)},
                                                      {1.0f, rgb255(120, 15, 5)}};
    shadePixels(c, 1, [&](float x, float y) {
        const float u = x / kPuffHalf - 1, v = y / kPuffHalf - 1;
        const float r = std::hypot(u, v);
        const float n = fractalNoise(u * 3 + ox, v * 3 + oy, seed, 4);
        const float t = r * 1.25f + (n - 0.5f) * 0.7f;
        if (t >= 1.f)
            return Rgba{};
        Rgba col = ramp(heat, clamp01(t));
        col.a = clamp01((1.f - t) * 2.2f) * (1.f - smoothstep(0.85f, 1.f, r));
        return col;
    });
    return c;
}

std::string twoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

void addParticleJobs(JobList& jobs)
{
    addTexture(jobs, "particle/flare_0", flare);
    addTexture(jobs, "particle/spark2", spark);
    addTexture(jobs, "particle/bubble", [] { return bubble(false); });
    addTexture(jobs, "particle/rainbowBubble", [] { return bubble(true); });
    addTexture(jobs, "particle/beam", beam);
    addTexture(jobs, "particle/mind", mind);
    addTexture(jobs, "particle/shield_icon", shieldIcon);
    for (int i = 0; i < 25; ++i)
        addTexture(jobs, "particle/smoke/blackSmoke" + twoDigits(i),
                   [i] { return smoke(1000u + static_cast<uint32_t>(i) * 37u); });
    for (int i = 0; i < 9; ++i)
        addTexture(jobs, "particle/fire/explosion" + twoDigits(i),
                   [i] { return explosion(2000u + static_cast<uint32_t>(i) * 53u); });
}

} // namespace gen
