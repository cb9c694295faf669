/*
 * Paints the icon procedurally. Each pixel is sampled on a 4 by 4 grid of points, in coordinates
 * running from -1 to 1 across the image. Every point inside a rounded square is coloured by
 * layering a vertical gradient, a central glow, a gear ring, a gloss and a rim. The samples are
 * then averaged into the pixel's colour, and their share of the pixel becomes its alpha.
 */
#include "app/app_icon.hpp"

#include <algorithm>
#include <cmath>

namespace rz {

namespace {

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

float smoothstep(float edge0, float edge1, float x)
{
    // When edge0 is above edge1, as in the calls below, the curve falls from 1 to 0 instead of
    // rising.
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

sf::Color mix(sf::Color a, sf::Color b, float t)
{
    // Because t is clamped, a factor past 1 gives b and a negative one gives a.
    auto lerp = [t](sf::Uint8 x, sf::Uint8 y) { return static_cast<sf::Uint8>(x + (y - x) * clamp01(t)); };
    return sf::Color(lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a));
}

} // namespace

sf::Image drawAppIcon(unsigned size)
{
    sf::Image image;
    image.create(size, size, sf::Color::Transparent);
    const float s = static_cast<float>(size);
    const int samples = 4; // supersampling per axis for smooth edges
    for (unsigned py = 0; py < size; ++py) {
        for (unsigned px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Sample centres: at size 64, pixel 0's first sample lies at (0 + 0.125) / 64
                    // * 2 - 1, about -0.996.
                    const float x = (px + (sx + 0.5f) / samples) / s * 2.0f - 1.0f;
                    const float y = (py + (sy + 0.5f) / samples) / s * 2.0f - 1.0f;
                    // Rounded-square tile.
                    const float corner = 0.28f;
                    const float qx = std::max(std::fabs(x) - (0.94f - corner), 0.0f);
                    const float qy = std::max(std::fabs(y) - (0.94f - corner), 0.0f);
                    // This is a signed distance to a square of half-side 0.94 with corners of
                    // radius 0.28. It is positive outside, so those samples add nothing to the
                    // pixel.
                    const float tile = std::sqrt(qx * qx + qy * qy) - corner;
                    if (tile > 0.0f)
                        continue;
                    const float dist = std::sqrt(x * x + y * y);
                    sf::Color c = mix(sf::Color(40, 12, 30), sf::Color(10, 10, 22), (y + 1.0f) * 0.5f);
                    c = mix(c, sf::Color(255, 90, 20), clamp01(0.55f - dist) * 0.9f); // warm glow
                    // Gear: a ring with eight teeth and a hub hole.
                    const float angle = std::atan2(y, x);
                    // cos(8 * angle) peaks eight times around the circle; the smoothstep turns the
                    // peaks into teeth that push the outer radius from 0.56 up to 0.70.
                    const float teeth = smoothstep(-0.2f, 0.2f, std::cos(angle * 8.0f));
                    const float outer = 0.56f + 0.14f * teeth;
                    // This multiplies a falling edge at the outer radius by a rising edge between
                    // 0.17 and 0.21, so the value is near 1 only on the ring.
                    const float gearEdge =
                        smoothstep(outer + 0.02f, outer - 0.02f, dist) * smoothstep(0.17f, 0.21f, dist);
                    const sf::Color gold = mix(sf::Color(255, 230, 120), sf::Color(200, 110, 0), (y + 0.7f) * 0.7f);
                    c = mix(c, gold, gearEdge);
                    // Glossy highlight across the top half.
                    const float gloss = smoothstep(0.1f, -0.6f, y) * 0.18f;
                    c = mix(c, sf::Color::White, gloss);
                    // Thin bright rim.
                    c = mix(c, sf::Color(255, 200, 170), smoothstep(-0.035f, -0.005f, tile) * 0.8f);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    // Alpha adds 255 for each sample inside the tile, so it counts the covered
                    // samples.
                    a += 255.0f;
                }
            }
            const float n = samples * samples;
            if (a > 0.0f) {
                // For example, 12 of 16 samples inside give a coverage of 0.75 and an alpha of
                // 191.
                const float coverage = a / n / 255.0f;
                // Colour is divided by the covered samples only, so edge pixels keep full colour
                // and fade through alpha alone.
                image.setPixel(
                    px, py,
                    sf::Color(static_cast<sf::Uint8>(r / (a / 255.0f)), static_cast<sf::Uint8>(g / (a / 255.0f)),
                              static_cast<sf::Uint8>(b / (a / 255.0f)), static_cast<sf::Uint8>(coverage * 255.0f)));
            }
        }
    }
    return image;
}

} // namespace rz
