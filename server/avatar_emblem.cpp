/*
 * Draws round 128-pixel avatars as PNG bytes. For each point in -1..1 coordinates, a shader says
 * whether the point is covered and what colour it has, and rasterise supersamples the shader into
 * RGBA pixels for encodePng. The emblem takes its shape from a hash of the account id and its
 * shades from one parsed colour; the default picture is a fixed grey figure.
 */
#include "server/avatar_emblem.hpp"

#include "server/png_writer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace rz::server {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Colour {
    double r, g, b;
};

// Reads two hex digits per channel after an optional '#'. A channel whose digits are missing
// becomes 0.5, and digits that std::stoi rejects turn the whole colour mid grey.
Colour parseColour(const std::string& text)
{
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    auto channel = [&](std::size_t at) {
        if (hex.size() < at + 2)
            return 0.5;
        return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0;
    };
    try {
        return {channel(0), channel(2), channel(4)};
    } catch (...) {
        return {0.5, 0.5, 0.5};
    }
}

Colour mix(Colour a, Colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Colour (with coverage alpha) of one point of the picture, coordinates -1..1 from the centre.
using Shader = std::function<bool(double x, double y, Colour& out)>;

// Samples 4 x 4 points per pixel so that edges come out smooth.
std::string rasterise(const Shader& shade)
{
    constexpr int Samples = 4;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(AvatarSize) * AvatarSize * 4, 0);
    for (int py = 0; py < AvatarSize; ++py) {
        for (int px = 0; px < AvatarSize; ++px) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Sample centres sit at 1/8, 3/8, 5/8 and 7/8 of a pixel, so the first sample
                    // of pixel 0 is at 0.125/128*2-1, about -0.998; y grows downwards.
                    const double x = ((px + (sx + 0.5) / Samples) / AvatarSize) * 2.0 - 1.0;
                    const double y = ((py + (sy + 0.5) / Samples) / AvatarSize) * 2.0 - 1.0;
                    Colour c{};
                    if (shade(x, y, c)) {
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        ++covered;
                    }
                }
            }
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(py) * AvatarSize + px) * 4];
            if (covered > 0) {
                // Colour is averaged over the covered samples only. Edge pixels therefore keep
                // their full colour and carry partial coverage in alpha alone, while an uncovered
                // pixel stays all zero.
                pixel[0] = static_cast<std::uint8_t>(std::clamp(r / covered, 0.0, 1.0) * 255.0 + 0.5);
                pixel[1] = static_cast<std::uint8_t>(std::clamp(g / covered, 0.0, 1.0) * 255.0 + 0.5);
                pixel[2] = static_cast<std::uint8_t>(std::clamp(b / covered, 0.0, 1.0) * 255.0 + 0.5);
            }
            // Alpha is the covered share of the 16 samples in integer steps: 8 covered samples
            // give 8*255/16 = 127.
            pixel[3] = static_cast<std::uint8_t>(covered * 255 / (Samples * Samples));
        }
    }
    return encodePng(AvatarSize, AvatarSize, rgba);
}

// Distance-like test for a star with `points` tips: inside when the radius at this angle is short enough.
bool insideStar(double x, double y, int points, double rotation, double outer, double inner)
{
    const double radius = std::hypot(x, y);
    double angle = std::atan2(y, x) - rotation;
    const double sector = 2.0 * Pi / points;
    angle = std::fmod(angle, sector);
    // fmod keeps the sign of the angle, so a negative remainder is moved up into 0..sector.
    if (angle < 0)
        angle += sector;
    const double t = std::fabs(angle / sector * 2.0 - 1.0); // 1 at a tip, 0 between tips
    return radius <= inner + (outer - inner) * t;
}

} // namespace

std::string avatarEmblemPng(std::int32_t id, const std::string& colourText)
{
    const Colour base = parseColour(colourText);
    const Colour light = mix(base, {1, 1, 1}, 0.45);
    const Colour dark = mix(base, {0, 0, 0}, 0.55);
    // Multiplying by the odd constant scatters the id's bits before the fields below are read. The
    // whole value mod 5 gives 3..7 tips. Bits 8 and up give a tilt of 0..359 tenths of a degree
    // from a tip pointing up. Bits 16-17 give an inner ratio of 0.35, 0.43, 0.51 or 0.59, and bit
    // 20 decides the ring.
    const unsigned mixed = static_cast<unsigned>(id) * 2654435761u;
    const int points = 3 + static_cast<int>(mixed % 5);
    const double rotation = -Pi / 2 + ((mixed >> 8) % 360) * Pi / 1800.0;
    const double innerRatio = 0.35 + ((mixed >> 16) % 4) * 0.08;
    const bool ringed = (mixed >> 20) % 2 == 0;
    // Layers go from the outside in, later ones painting over earlier ones: transparent beyond
    // 0.98, a dark rim from 0.88, a light-to-base gradient, the optional pale ring between 0.70
    // and 0.76, the star of outer radius 0.62, and a dark hub below 0.12.
    return rasterise([&](double x, double y, Colour& out) {
        const double radius = std::hypot(x, y);
        if (radius > 0.98)
            return false;
        if (radius > 0.88) {
            out = dark;
            return true;
        }
        out = mix(light, base, std::min(1.0, radius / 0.88)); // soft light from the middle
        if (ringed && radius > 0.70 && radius < 0.76)
            out = mix(base, {1, 1, 1}, 0.7);
        if (insideStar(x, y, points, rotation, 0.62, 0.62 * innerRatio))
            out = mix({1, 1, 1}, base, radius * 0.35);
        if (radius < 0.12)
            out = dark;
        return true;
    });
}

std::string defaultAvatarPng()
{
    const Colour backdrop{0.42, 0.46, 0.52};
    const Colour figure{0.85, 0.87, 0.9};
    return rasterise([&](double x, double y, Colour& out) {
        const double radius = std::hypot(x, y);
        if (radius > 0.98)
            return false;
        out = radius > 0.9 ? mix(backdrop, {0, 0, 0}, 0.4) : backdrop;
        // The head circle sits above the centre, since y grows downwards. The shoulders are an
        // ellipse 1.25 times wider, centred low and cut at radius 0.9 so that the darker rim stays
        // visible.
        const bool head = std::hypot(x, y + 0.22) < 0.3;
        const bool shoulders = std::hypot(x / 1.25, y - 0.72) < 0.55 && radius <= 0.9;
        if (head || shoulders)
            out = figure;
        return true;
    });
}

} // namespace rz::server
