// Item pictures: powerup badges (one glyph each) and the ten faceted gems of Treasury mode.
#include "texture_job.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {
namespace {

constexpr int kIconSize = 64;
constexpr float kDeg = 0.0174533f;

using Shape = std::vector<Point>;

// Polygons in unit coordinates (-1..1, y down), mapped to pixels when measured.
Shape star(int points, float outer, float inner, float rotation = -90.f)
{
    Shape s;
    for (int k = 0; k < points * 2; ++k) {
        const float a = (rotation + 180.f / points * k) * kDeg;
        const float r = k % 2 ? inner : outer;
        s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
}

float polygonDistance(float u, float v, const Shape& s)
{
    return sdPolygon(u, v, s);
}

// Signed distance of each powerup's glyph in unit coordinates.
float glyphDistance(int id, float u, float v)
{
    switch (id) {
    case 1: // invulnerability: a five-point star
        return polygonDistance(u, v, star(5, 0.62f, 0.26f));
    case 2: { // boost: double chevron pointing up
        const Shape a = {{-0.5f, -0.05f}, {0.f, -0.55f}, {0.5f, -0.05f}, {0.5f, 0.15f}, {0.f, -0.3f}, {-0.5f, 0.15f}};
        const Shape b = {{-0.5f, 0.35f}, {0.f, -0.15f}, {0.5f, 0.35f}, {0.5f, 0.55f}, {0.f, 0.1f}, {-0.5f, 0.55f}};
        return std::min(polygonDistance(u, v, a), polygonDistance(u, v, b));
    }
    case 3: { // cloak: an eye
        const float lens = std::max(sdCircle(u, v, 0.f, 0.55f, 0.85f), sdCircle(u, v, 0.f, -0.55f, 0.85f));
        const float outline = std::fabs(lens) - 0.07f;
        return std::min(outline, sdCircle(u, v, 0.f, 0.f, 0.17f));
    }
    case 4: // lightning bolt
        return polygonDistance(
            u, v,
            {{0.12f, -0.65f}, {-0.38f, 0.08f}, {-0.02f, 0.08f}, {-0.15f, 0.65f}, {0.38f, -0.12f}, {0.02f, -0.12f}});
    case 5: { // target
        const float ring = std::fabs(sdCircle(u, v, 0, 0, 0.45f)) - 0.08f;
        const float dot = sdCircle(u, v, 0, 0, 0.14f);
        const float cross = std::min(std::max(std::fabs(u) - 0.05f, std::fabs(v) - 0.65f),
                                     std::max(std::fabs(v) - 0.05f, std::fabs(u) - 0.65f));
        return std::min({ring, dot, std::max(cross, -(sdCircle(u, v, 0, 0, 0.3f)))});
    }
    case 6: { // steam: a cloud
        float d = std::min({sdCircle(u, v, -0.28f, 0.08f, 0.26f), sdCircle(u, v, 0.05f, -0.1f, 0.34f),
                            sdCircle(u, v, 0.33f, 0.1f, 0.24f)});
        return std::min(d, sdRoundedBox(u, v, 0.02f, 0.2f, 0.55f, 0.15f, 0.14f));
    }
    case 7: // shield
        return polygonDistance(
            u, v, {{0.f, -0.62f}, {0.5f, -0.42f}, {0.45f, 0.12f}, {0.f, 0.62f}, {-0.45f, 0.12f}, {-0.5f, -0.42f}});
    case 8: { // teleport: a ring broken by an arrowhead
        const float angle = std::atan2(v, u);
        float ring = std::fabs(sdCircle(u, v, 0, 0, 0.42f)) - 0.09f;
        if (angle > -1.2f && angle < -0.2f)
            ring = 1.f;
        const float head = polygonDistance(u, v, {{0.22f, -0.62f}, {0.52f, -0.18f}, {0.0f, -0.2f}});
        return std::min({ring, head, sdCircle(u, v, 0, 0, 0.12f)});
    }
    case 9: { // heart
        const float lobes = std::min(sdCircle(u, v, -0.22f, -0.15f, 0.27f), sdCircle(u, v, 0.22f, -0.15f, 0.27f));
        return std::min(lobes, polygonDistance(u, v, {{-0.47f, -0.05f}, {0.47f, -0.05f}, {0.f, 0.55f}}));
    }
    case 10: // plus
        return std::min(sdRoundedBox(u, v, 0, 0, 0.55f, 0.17f, 0.06f), sdRoundedBox(u, v, 0, 0, 0.17f, 0.55f, 0.06f));
    case 11: { // clock
        const float ring = std::fabs(sdCircle(u, v, 0, 0, 0.5f)) - 0.08f;
        const float hands = std::min(sdSegment(u, v, 0, 0, 0, -0.34f), sdSegment(u, v, 0, 0, 0.25f, 0.1f)) - 0.07f;
        return std::min(ring, hands);
    }
    case 12: // diamond
        return std::fabs(polygonDistance(u, v, {{0, -0.6f}, {0.45f, 0}, {0, 0.6f}, {-0.45f, 0}})) - 0.08f;
    case 13: // hourglass
        return polygonDistance(
            u, v, {{-0.42f, -0.58f}, {0.42f, -0.58f}, {0.06f, 0.f}, {0.42f, 0.58f}, {-0.42f, 0.58f}, {-0.06f, 0.f}});
    case 14: { // bomb
        const float body = sdCircle(u, v, -0.08f, 0.12f, 0.4f);
        const float fuse = sdSegment(u, v, 0.18f, -0.2f, 0.4f, -0.45f) - 0.07f;
        return std::min({body, fuse, sdCircle(u, v, 0.47f, -0.52f, 0.1f)});
    }
    case 15: // crown
        return polygonDistance(u, v,
                               {{-0.55f, 0.45f},
                                {-0.55f, -0.35f},
                                {-0.27f, -0.02f},
                                {0.f, -0.5f},
                                {0.27f, -0.02f},
                                {0.55f, -0.35f},
                                {0.55f, 0.45f}});
    default: { // magnet: a U of a thick half ring and two legs
        const float arc = std::max(std::fabs(sdCircle(u, v, 0, 0.05f, 0.36f)) - 0.13f, 0.05f - v);
        const float legs = std::min(sdRoundedBox(u, v, -0.36f, -0.2f, 0.13f, 0.27f, 0.02f),
                                    sdRoundedBox(u, v, 0.36f, -0.2f, 0.13f, 0.27f, 0.02f));
        return std::min(arc, legs);
    }
    }
}

// A rounded badge in the powerup's colour with its white glyph and a soft drop shadow.
Canvas powerupBadge(int id)
{
    Canvas c(kIconSize, kIconSize);
    const Rgba hue = hsv(static_cast<float>((id - 1) * 137 % 360), 0.75f, 0.95f);
    const float scale = kIconSize / 2.f;
    shadePixels(c, 3, [&](float x, float y) {
        const float u = x / scale - 1, v = y / scale - 1;
        const float badge = sdRoundedBox(x, y, scale, scale, scale - 2.f, scale - 2.f, 12.f);
        if (badge > 1.f)
            return Rgba{};
        Rgba col = mix(mix(hue, rgb255(255, 255, 255), 0.25f), scaled(hue, 0.35f), (v + 1) / 2);
        col.a = 1;
        // Bevel rim and a gloss on the upper half.
        const float rim = std::exp(-std::pow((badge + 2.f) / 1.3f, 2.f));
        col = mix(col, rgb255(255, 255, 255), 0.55f * rim * (v < 0 ? 1.f : 0.4f));
        col = over(Rgba{1, 1, 1, 0.18f * (1.f - smoothstep(-0.2f, 0.0f, v))}, col);
        // Shadow, then glyph.
        const float shadow = coverage(glyphDistance(id, u - 0.05f, v - 0.07f) * scale - 1.5f);
        col = mix(col, rgb255(0, 0, 0), 0.45f * shadow);
        const float glyph = coverage(glyphDistance(id, u, v) * scale);
        col = mix(col, rgb255(255, 255, 255), glyph);
        col.a = coverage(badge);
        return col;
    });
    return c;
}

// A brilliant-cut gem seen from above: an octagonal table, eight crown facets lit from the top left,
// a dark outline and a specular glint.
Canvas gem(Rgba colour)
{
    Canvas c(kIconSize, kIconSize);
    const float centre = kIconSize / 2.f;
    const float outer = 28.f, table = 13.f;
    Shape outline, tableShape;
    for (int k = 0; k < 8; ++k) {
        const float a = (22.5f + 45.f * k) * kDeg;
        outline.push_back({centre + outer * std::cos(a), centre + outer * std::sin(a)});
        tableShape.push_back(
            {centre + table * std::cos(a + 22.5f * kDeg), centre + table * std::sin(a + 22.5f * kDeg)});
    }
    const float lightAngle = -135.f * kDeg;
    const Rgba bright = mix(colour, rgb255(255, 255, 255), 0.55f);
    const Rgba deep = scaled(colour, 0.35f);
    shadePixels(c, 3, [&](float x, float y) {
        const float dOuter = sdPolygon(x, y, outline);
        if (dOuter > 1.f)
            return Rgba{};
        const float dTable = sdPolygon(x, y, tableShape);
        const float a = std::atan2(y - centre, x - centre);
        Rgba col;
        if (dTable < 0) {
            // Table: a gradient from the lit corner.
            const float t = clamp01(((x - centre) + (y - centre)) / (2 * table) * 0.5f + 0.5f);
            col = mix(bright, colour, t);
        } else {
            // Crown facets: each of the 16 half-facets faces its own direction.
            const float sector = std::floor((a + 3.14159265f) / (22.5f * kDeg));
            const float facing = std::cos(sector * 22.5f * kDeg - 3.14159265f + 11.25f * kDeg - lightAngle);
            const float k = 0.5f + 0.5f * facing;
            col = k > 0.5f ? mix(colour, bright, (k - 0.5f) * 1.6f) : mix(deep, colour, k * 2.f);
        }
        // Facet edges: thin light lines along the table outline.
        col = mix(col, rgb255(255, 255, 255), 0.35f * std::exp(-std::pow(dTable / 0.7f, 2.f)));
        // Dark outline for readability at small sizes.
        col = mix(col, scaled(colour, 0.15f), smoothstep(-2.5f, -0.8f, dOuter));
        // Specular glint: a small four-point star on the upper left of the table.
        const float gx = x - (centre - 6.f), gy = y - (centre - 7.f);
        const float glint = std::exp(-std::hypot(gx, gy) / 1.6f)
            + 0.5f * std::exp(-std::fabs(gy) / 0.6f - std::fabs(gx) / 4.f)
            + 0.5f * std::exp(-std::fabs(gx) / 0.6f - std::fabs(gy) / 4.f);
        col = mix(col, rgb255(255, 255, 255), clamp01(glint));
        col.a = coverage(dOuter);
        return col;
    });
    return c;
}

std::string powerupName(int id)
{
    char text[32];
    std::snprintf(text, sizeof text, "particle/powerup_%02d", id);
    return text;
}

} // namespace

void addItemJobs(JobList& jobs)
{
    // Ids 1-8 appear in matches; lobbies may list more, so the badges go on up to 16.
    for (int id = 1; id <= 16; ++id)
        addTexture(jobs, powerupName(id), [id] { return powerupBadge(id); });
    const Rgba itemColours[10] = {
        rgb255(255, 180, 0),   rgb255(200, 0, 255),   rgb255(0, 180, 255), rgb255(235, 245, 255), rgb255(0, 255, 80),
        rgb255(180, 120, 255), rgb255(255, 120, 180), rgb255(255, 32, 32), rgb255(40, 70, 255),   rgb255(255, 255, 0)};
    for (int i = 0; i < 10; ++i)
        addTexture(jobs, powerupName(61441 + i), [colour = itemColours[i]] { return gem(colour); });
}

} // namespace gen
