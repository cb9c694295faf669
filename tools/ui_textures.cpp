// Screen furniture: the glass frames of buttons and panels, the panel gradient, separators and the silver frame.
#include "noise.hpp"
#include "texture_job.hpp"

#include <algorithm>
#include <cmath>

namespace gen {
namespace {

struct GlassLook {
    Rgba bodyTop, bodyBottom, rim;
    float gloss;
};

// Nine-slice glass: everything that marks the edge stays within the 7-pixel corners.
Canvas glass(const GlassLook& look)
{
    Canvas c(128, 64);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    shadePixels(c, 3, [&](float x, float y) {
        const float d = sdRoundedBox(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, 5.f);
        if (d > 0.5f)
            return Rgba{};
        const float v = y / h;
        Rgba body = mix(look.bodyTop, look.bodyBottom, v);
        // Gloss: a brighter upper half with a soft lower edge.
        const float gloss = look.gloss * (1.f - smoothstep(0.38f, 0.5f, v)) * (0.6f + 0.4f * (1 - v));
        body = over(Rgba{1, 1, 1, gloss}, body);
        // Faint inner highlight line just inside the rim, strongest at the top.
        const float inner = std::exp(-std::pow((d + 3.2f) / 0.8f, 2.f)) * (0.25f - 0.18f * v);
        body = over(Rgba{1, 1, 1, inner}, body);
        // The thin bright rim, brighter along the top edge.
        const float rimBand = smoothstep(-2.2f, -1.2f, d);
        Rgba rim = look.rim;
        rim.a *= 0.65f + 0.35f * (1 - v);
        Rgba out = mix(body, rim, rimBand);
        out.a *= coverage(d);
        return out;
    });
    return c;
}

Canvas glassDefault()
{
    return glass({rgb255(165, 215, 255, 0.40f), rgb255(30, 95, 175, 0.38f), rgb255(220, 242, 255, 0.95f), 0.22f});
}

Canvas glassDisabled()
{
    return glass({rgb255(140, 140, 150, 0.22f), rgb255(50, 50, 58, 0.22f), rgb255(165, 170, 180, 0.6f), 0.10f});
}

// Panel background: dark grey, slightly lighter at the top.
Canvas grayGradient()
{
    Canvas c(32, 256);
    for (int y = 0; y < c.height(); ++y) {
        const float v = (y + 0.5f) / c.height();
        const float k = 0.118f + 0.16f * std::pow(1.f - v, 1.6f);
        for (int x = 0; x < c.width(); ++x)
            c.at(x, y) = {k, k, k * 1.05f, 1.f};
    }
    return c;
}

// A bright line that fades out towards both ends; `vertical` turns it on its side.
Canvas separator(bool vertical)
{
    const int length = 256, thickness = 2;
    Canvas c(vertical ? thickness : length, vertical ? length : thickness);
    for (int i = 0; i < length; ++i) {
        const float u = (i + 0.5f) / length;
        const float fade = std::pow(std::sin(3.14159265f * u), 1.4f);
        const Rgba core = rgb255(255, 255, 255, fade);
        const Rgba edge = rgb255(140, 190, 240, 0.55f * fade);
        for (int t = 0; t < thickness; ++t) {
            const Rgba& colour = t == 0 ? core : edge;
            if (vertical)
                c.at(t, i) = colour;
            else
                c.at(i, t) = colour;
        }
    }
    return c;
}

// Bevelled brushed-metal frame with a transparent middle.
Canvas frameSilver()
{
    constexpr int kSize = 64;
    constexpr float kBorder = 7.f;
    Canvas c(kSize, kSize);
    shadePixels(c, 2, [&](float x, float y) {
        const float outer = sdRoundedBox(x, y, kSize / 2.f, kSize / 2.f, kSize / 2.f - 0.5f, kSize / 2.f - 0.5f, 3.f);
        const float inner =
            sdRoundedBox(x, y, kSize / 2.f, kSize / 2.f, kSize / 2.f - kBorder, kSize / 2.f - kBorder, 1.f);
        const float alpha = coverage(outer) * (1.f - coverage(inner));
        if (alpha <= 0)
            return Rgba{};
        // Depth into the border, 0 at the outer edge and 1 at the inner one.
        const float depth = std::clamp(-outer / (kBorder - 0.5f), 0.f, 1.f);
        const float dx = x - kSize / 2.f, dy = y - kSize / 2.f;
        // Which way the bevel faces: outer half faces out, inner half faces in.
        const bool horizontalSide = std::fabs(dx) > std::fabs(dy);
        float facing = horizontalSide ? (dx < 0 ? 1.f : -1.f) : (dy < 0 ? 1.f : -1.f);
        if (depth > 0.5f)
            facing = -facing;
        const float brushed =
            fractalNoise(horizontalSide ? x / 2.f : x / 24.f, horizontalSide ? y / 24.f : y / 2.f, 7, 2);
        const float ridge = 1.f - std::fabs(depth - 0.5f) * 2.f;
        const float k =
            std::clamp(0.62f + 0.22f * facing * (1 - ridge) + 0.18f * ridge + 0.08f * (brushed - 0.5f), 0.f, 1.f);
        return Rgba{k * 0.97f, k, k * 1.04f, alpha};
    });
    return c;
}

} // namespace

void addUiJobs(JobList& jobs)
{
    addTexture(jobs, "ui/menu_box_glass_default", glassDefault);
    addTexture(jobs, "ui/menu_box_glass_disabled", glassDisabled);
    addTexture(jobs, "ui/gray_gradient_2", grayGradient);
    addTexture(jobs, "ui/separator", [] { return separator(false); });
    addTexture(jobs, "ui/separator_v", [] { return separator(true); });
    addTexture(jobs, "ui/frame_silver", frameSilver);
}

} // namespace gen
