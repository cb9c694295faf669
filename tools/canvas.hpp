// Floating-point RGBA canvas the texture families paint on, plus the shape and colour helpers they share.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // straight (not premultiplied) alpha, 0..1
};

Rgba rgb255(int r, int g, int b, float a = 1.f);
Rgba mix(const Rgba& x, const Rgba& y, float t);
Rgba scaled(const Rgba& c, float k); // colour channels only
Rgba hsv(float hueDegrees, float saturation, float value, float alpha = 1.f);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);
// Anti-aliased coverage of a shape from its signed distance in pixels (negative inside).
float coverage(float signedDistance);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {});
    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Source-over compositing of colour c with extra opacity k.
    void blend(int x, int y, const Rgba& c, float k = 1.f);
    // Adds light: colour channels grow by c * k * c.a, alpha by k * c.a.
    void addLight(int x, int y, const Rgba& c, float k = 1.f);
    // Copies another canvas into this one with its top-left at (left, top).
    void paste(const Canvas& other, int left, int top);

    // Writes an 8-bit PNG, creating parent folders; false when the file cannot be written.
    bool savePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

// Signed distances (pixels, negative inside) of simple shapes.
float sdCircle(float px, float py, float cx, float cy, float radius);
float sdRoundedBox(float px, float py, float cx, float cy, float halfW, float halfH, float radius);
float sdSegment(float px, float py, float ax, float ay, float bx, float by);

struct Point {
    float x, y;
};
float sdPolygon(float px, float py, const std::vector<Point>& polygon);

// Sets every pixel to the average of shade(x, y) over an n x n grid of sample points inside it
// (pixel centres at +0.5), averaging in premultiplied form so that transparent samples do not darken edges.
template <typename Shade>
void shadePixels(Canvas& canvas, int n, Shade shade)
{
    const float inv = 1.f / static_cast<float>(n * n);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const Rgba c = shade(x + (i + 0.5f) / n, y + (j + 0.5f) / n);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            canvas.at(x, y) = a > 0 ? Rgba{r / a, g / a, b / a, a * inv} : Rgba{};
        }
}

// Piecewise-linear colour ramp over stops (position, colour) sorted by position.
Rgba ramp(const std::vector<std::pair<float, Rgba>>& stops, float t);

// Composites colour `top` over `bottom` (straight alpha).
Rgba over(const Rgba& top, const Rgba& bottom);

} // namespace gen
