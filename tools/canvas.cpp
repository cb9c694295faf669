/*
 * Implements the colour helpers, the float canvas's pixel operations and PNG output, and the
 * signed-distance shapes declared in canvas.hpp. Colours stay in straight-alpha floats while
 * painting. blend composites, addLight accumulates without limit, and paste overwrites. savePng
 * alone clamps each channel and converts it to bytes. The distance functions return negative
 * values inside a shape, and coverage turns them into anti-aliased opacity.
 */
#include "canvas.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace gen {

Rgba rgb255(int r, int g, int b, float a)
{
    return {r / 255.f, g / 255.f, b / 255.f, a};
}

Rgba mix(const Rgba& x, const Rgba& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba scaled(const Rgba& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba hsv(float hue, float s, float v, float alpha)
{
    // The double fmod also wraps negative hues: -30 becomes 330, then 5.5 sectors, so sector 5
    // with f = 0.5 gives {v, p, q}.
    hue = std::fmod(std::fmod(hue, 360.f) + 360.f, 360.f) / 60.f;
    // The % 6 folds a hue that rounding leaves at exactly 6.0 back to sector 0.
    const int sector = static_cast<int>(hue) % 6;
    const float f = hue - std::floor(hue);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}

Rgba over(const Rgba& top, const Rgba& bottom)
{
    const float a = top.a + bottom.a * (1 - top.a);
    // Both inputs fully transparent: return transparent black instead of dividing by zero.
    if (a <= 0)
        return {};
    const float wb = bottom.a * (1 - top.a);
    return {(top.r * top.a + bottom.r * wb) / a, (top.g * top.a + bottom.g * wb) / a,
            (top.b * top.a + bottom.b * wb) / a, a};
}

// Stops must be sorted by position. A t before the first stop or past the last takes that end
// colour. With stops 0, 0.5 and 1, a t of 0.75 mixes the last two halfway.
Rgba ramp(const std::vector<std::pair<float, Rgba>>& stops, float t)
{
    if (stops.empty())
        return {};
    if (t <= stops.front().first)
        return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first)
            return mix(stops[i - 1].second, stops[i].second,
                       (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first));
    return stops.back().second;
}

float clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float smoothstep(float e0, float e1, float v)
{
    const float t = clamp01((v - e0) / (e1 - e0));
    // Hermite easing: a v halfway between the edges gives 0.5, and the slope is zero at both
    // edges.
    return t * t * (3 - 2 * t);
}

float coverage(float d)
{
    // A one-pixel linear ramp: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0.
    return clamp01(0.5f - d);
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<size_t>(width) * height, fill)
{
}

void Canvas::blend(int x, int y, const Rgba& c, float k)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Rgba& d = at(x, y);
    // The destination colour is weighted by its own alpha, so painting onto a transparent pixel
    // yields the source colour at opacity sa.
    const float sa = clamp01(c.a * k);
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) {
        d = {};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

void Canvas::addLight(int x, int y, const Rgba& c, float k)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Rgba& d = at(x, y);
    // Nothing is clamped here, so channels and alpha may exceed 1 until savePng clamps them.
    const float w = c.a * k;
    d.r += c.r * w;
    d.g += c.g * w;
    d.b += c.b * w;
    d.a += w;
}

void Canvas::paste(const Canvas& other, int left, int top)
{
    // Pixels are replaced, not blended, and any that land outside this canvas are skipped.
    for (int y = 0; y < other.height(); ++y)
        for (int x = 0; x < other.width(); ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < width_ && top + y < height_)
                at(left + x, top + y) = other.at(x, y);
}

bool Canvas::savePng(const std::string& path) const
{
    std::error_code ignored;
    // Errors are ignored here; a folder that cannot be made shows up as saveToFile returning
    // false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    sf::Image image;
    image.create(static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    // For example, 0.5 becomes 127.5, which lround turns into 128.
    const auto byte = [](float v) { return static_cast<sf::Uint8>(std::lround(clamp01(v) * 255.f)); };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Rgba& c = at(x, y);
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                           sf::Color(byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
        }
    return image.saveToFile(path);
}

float sdCircle(float px, float py, float cx, float cy, float radius)
{
    return std::hypot(px - cx, py - cy) - radius;
}

float sdRoundedBox(float px, float py, float cx, float cy, float halfW, float halfH, float radius)
{
    // The box is shrunk by the radius and the radius is subtracted at the end, which rounds its
    // corners.
    const float qx = std::fabs(px - cx) - halfW + radius;
    const float qy = std::fabs(py - cy) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float sdSegment(float px, float py, float ax, float ay, float bx, float by)
{
    const float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    const float len2 = bax * bax + bay * bay;
    // For a zero-length segment, h stays 0 and the result is the distance to a.
    const float h = len2 > 0 ? clamp01((pax * bax + pay * bay) / len2) : 0.f;
    return std::hypot(pax - bax * h, pay - bay * h);
}

float sdPolygon(float px, float py, const std::vector<Point>& v)
{
    if (v.empty())
        return 1e9f;
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float sign = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = px - v[i].x, wy = py - v[i].y;
        const float h = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Crossing test: each edge that straddles py with the point on one side flips the sign, so
        // the distance is negative inside.
        const bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            sign = -sign;
    }
    return sign * std::sqrt(d);
}

} // namespace gen
