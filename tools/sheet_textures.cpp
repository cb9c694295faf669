// Animated sheets: the looping lobby flame (32 frames of 128 x 256, 8 per row) and the team hit rings
// (16 frames of 256 x 256, 4 per row). Frames run left to right, then top to bottom.
#include "noise.hpp"
#include "texture_job.hpp"

#include <cmath>

namespace gen {
namespace {

constexpr int kFlameW = 128, kFlameH = 256, kFlameFrames = 32, kFlameColumns = 8;
constexpr int kHitSize = 256, kHitFrames = 16, kHitColumns = 4;

// Rising flame tongues: the noise scrolls up by exactly one period over the loop, and a second layer
// turns through a periodic third axis, so frame 32 would equal frame 0.
Canvas flameSheet()
{
    Canvas sheet(kFlameW * kFlameColumns, kFlameH * (kFlameFrames / kFlameColumns));
    const std::vector<std::pair<float, Rgba>> heat = {{0.0f, rgb255(90, 10, 0)},
                                                      {0.25f, rgb255(200, 40, 0)},
                                                      {0.5f, rgb255(255, 120, 10)},
                                                      {0.75f, rgb255(255, 205, 70)},
                                                      {1.0f, rgb255(255, 250, 215)}};
    constexpr int kScrollPeriod = 4; // noise cells travelled per loop
    for (int f = 0; f < kFlameFrames; ++f) {
        const float t = static_cast<float>(f) / kFlameFrames;
        const int left = (f % kFlameColumns) * kFlameW, top = (f / kFlameColumns) * kFlameH;
        for (int y = 0; y < kFlameH; ++y)
            for (int x = 0; x < kFlameW; ++x) {
                const float u = (x + 0.5f) / kFlameW * 2 - 1; // -1 .. 1
                const float v = 1.f - (y + 0.5f) / kFlameH;   // 0 at the bottom, 1 at the top
                // Domain warp: the upper flame sways and splits into tongues.
                const float warp =
                    fractalNoise(u * 1.5f + 3, v * 2.f + (1 - t) * kScrollPeriod, 13, 3, 0, kScrollPeriod) - 0.5f;
                const float wu = u + warp * 0.9f * v;
                const float rising =
                    fractalNoise(wu * 3.f + 7, v * 3.f + (1 - t) * kScrollPeriod, 31, 4, 0, kScrollPeriod);
                const float churn = fractalNoise3(wu * 3, v * 4, t * 4, 57, 3, 4);
                const float n = smoothstep(0.2f, 0.8f, 0.65f * rising + 0.35f * churn);
                // A teardrop body: widest low down, narrowing to a point.
                const float width = 0.95f * std::pow(std::sin(3.14159265f * (0.12f + 0.88f * v * 0.55f + 0.08f)), 0.8f)
                        * std::pow(1.f - v, 0.55f)
                    + 0.02f;
                const float body = 1.f - std::fabs(wu) / width;
                const float heatValue = body * 1.15f - (1.f - n) * (0.15f + 1.5f * v) + 0.2f * (1 - v) - 0.1f;
                const float baseFade = smoothstep(0.0f, 0.1f, v);
                const float k = clamp01(heatValue) * baseFade;
                if (k <= 0)
                    continue;
                Rgba col = ramp(heat, clamp01(k * 1.3f));
                col.a = clamp01(k * 2.2f);
                sheet.at(left + x, top + y) = col;
            }
    }
    return sheet;
}

// An expanding shock ring in the team colour that fades out, with a flash at the start and ragged spikes.
Canvas hitSheet(Rgba team, uint32_t seed)
{
    Canvas sheet(kHitSize * kHitColumns, kHitSize * (kHitFrames / kHitColumns));
    for (int f = 0; f < kHitFrames; ++f) {
        const float t = static_cast<float>(f) / (kHitFrames - 1);
        const float radius = 0.12f + 0.76f * (1.f - (1.f - t) * (1.f - t));
        const float width = 0.04f + 0.10f * t;
        const float fade = std::pow(1.f - t, 1.3f);
        const int left = (f % kHitColumns) * kHitSize, top = (f / kHitColumns) * kHitSize;
        for (int y = 0; y < kHitSize; ++y)
            for (int x = 0; x < kHitSize; ++x) {
                const float u = (x + 0.5f) / kHitSize * 2 - 1, v = (y + 0.5f) / kHitSize * 2 - 1;
                const float r = std::hypot(u, v);
                const float a = std::atan2(v, u);
                const float spikes = valueNoise(a * 6.f / 3.14159265f * 4.f + 40.f, 0.5f, seed, 48, 0);
                const float ring = std::exp(-std::pow((r - radius) / (width * (0.7f + 0.6f * spikes)), 2.f));
                const float flash = std::exp(-std::pow(r / 0.22f, 2.f)) * std::pow(1.f - t, 3.f);
                const float streaks = std::pow(spikes, 4.f) * smoothstep(radius + 0.1f, radius * 0.3f, r)
                    * smoothstep(0.f, radius * 0.5f, r) * 0.6f;
                const float k = (ring + flash + streaks) * fade * (1.f - smoothstep(0.9f, 1.f, r));
                if (k <= 0.002f)
                    continue;
                Rgba col = mix(team, rgb255(255, 255, 255), clamp01(ring * 0.5f + flash));
                col.a = clamp01(k * 1.4f);
                sheet.at(left + x, top + y) = col;
            }
    }
    return sheet;
}

} // namespace

void addSheetJobs(JobList& jobs)
{
    addTexture(jobs, "particle/fire01", flameSheet);
    addTexture(jobs, "particle/hit_yellow", [] { return hitSheet(rgb255(255, 235, 40), 61); });
    addTexture(jobs, "particle/hit_blue", [] { return hitSheet(rgb255(60, 130, 255), 62); });
    addTexture(jobs, "particle/hit_red", [] { return hitSheet(rgb255(255, 40, 30), 63); });
    addTexture(jobs, "particle/hit_green", [] { return hitSheet(rgb255(100, 255, 40), 64); });
}

} // namespace gen
