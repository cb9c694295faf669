/*
 * Identifies on-screen text by rendering each candidate with SFML and comparing pixel masks.
 * maskOf keeps the pixels within tolerance of the text colour and crops them to their bounding
 * box, drawn renders one candidate offscreen, and mismatch scores two masks aligned at their
 * top-left corners. closestText tries every candidate at four sub-pixel offsets and keeps the
 * lowest score; on a tie the earlier try wins. Fonts are loaded once per name and cached for the
 * life of the process.
 */
#include "tests/support/text_match.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace rz::test {

namespace {

// Which pixels are the text's, as a grid cropped to their bounding box.
struct Mask {
    int width = 0, height = 0;
    std::vector<bool> set;
    // Number of true cells; mismatch adds both masks' counts to form its denominator.
    int count = 0;
    // Cells past the grid read as unset, which lets mismatch compare masks of different sizes.
    bool at(int x, int y) const { return x < width && y < height && set[static_cast<std::size_t>(y * width + x)]; }
};

bool near(sf::Color pixel, sf::Color colour, int tolerance)
{
    // Only red, green and blue are compared; alpha is ignored.
    return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance
        && std::abs(pixel.b - colour.b) <= tolerance;
}

Mask maskOf(const sf::Image& image, sf::IntRect area, const TextLook& look)
{
    // The bounds start inverted, with left past the right edge and right before the left, so the
    // first matching pixel sets all four; if no pixel matches, right stays below left.
    int left = area.left + area.width, top = area.top + area.height, right = area.left - 1, bottom = area.top - 1;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (near(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), look.colour, look.tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Mask mask;
    // No pixel near the colour gives an empty mask with count 0.
    if (right < left)
        return mask;
    mask.width = right - left + 1;
    mask.height = bottom - top + 1;
    // A second pass fills the cropped grid; the first pass only found its bounds.
    mask.set.assign(static_cast<std::size_t>(mask.width * mask.height), false);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (near(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), look.colour, look.tolerance)) {
                mask.set[static_cast<std::size_t>((y - top) * mask.width + (x - left))] = true;
                ++mask.count;
            }
    return mask;
}

double mismatch(const Mask& a, const Mask& b)
{
    // Two empty masks count as a perfect match.
    if (a.count + b.count == 0)
        return 0.0;
    int differing = 0;
    const int width = std::max(a.width, b.width), height = std::max(a.height, b.height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += a.at(x, y) != b.at(x, y);
    // Example: masks with 10 and 12 set pixels that differ in 4 cells score 4/22, about 0.18.
    // Identical masks score 0, and masks with no overlap score 1.0, the highest possible.
    return static_cast<double>(differing) / static_cast<double>(a.count + b.count);
}

const sf::Font& fontNamed(const std::string& name)
{
    // Held by unique_ptr in a static map, so the references handed out stay valid. A name whose
    // file failed to load stays cached as an unloaded font and is not tried again.
    static std::map<std::string, std::unique_ptr<sf::Font>> fonts;
    auto& font = fonts[name];
    if (!font) {
        font = std::make_unique<sf::Font>();
        // .ttf is tried before .otf; the first file that exists and loads is kept.
        for (const char* extension : {".ttf", ".otf"}) {
            const std::string path = std::string(RZ_BUILD_DIR) + "/assets/font/" + name + extension;
            if (std::filesystem::exists(path) && font->loadFromFile(path))
                break;
        }
    }
    return *font;
}

// The candidate drawn as the client draws it (a black shadow below, then the text), at a fraction of a pixel.
sf::Image drawn(const std::string& string, const TextLook& look, float fraction)
{
    sf::Text text(string, fontNamed(look.font), look.size);
    text.setStyle(look.style);
    const sf::FloatRect bounds = text.getLocalBounds();
    // The 24-pixel margin covers the 8-pixel offset, the shadow's extra 2 pixels down and the
    // fraction.
    const unsigned width = static_cast<unsigned>(bounds.width + bounds.left) + 24;
    const unsigned height = static_cast<unsigned>(bounds.height + bounds.top) + 24;
    sf::RenderTexture canvas;
    canvas.create(width, height);
    canvas.clear(sf::Color(30, 30, 30));
    // The shadow is drawn first, so the text covers it where the two overlap.
    text.setFillColor(sf::Color::Black);
    text.setPosition(8.0f + fraction, 10.0f);
    canvas.draw(text);
    text.setFillColor(look.colour);
    text.setPosition(8.0f + fraction, 8.0f);
    canvas.draw(text);
    canvas.display();
    return canvas.getTexture().copyToImage();
}

} // namespace

std::optional<TextMatch> closestText(const sf::Image& screen, sf::IntRect area, const TextLook& look,
                                     const std::vector<std::string>& candidates)
{
    const Mask shown = maskOf(screen, area, look);
    // Returns nothing at once when the screen area holds no text-coloured pixel; an empty
    // candidate list also ends with nothing.
    if (shown.count == 0)
        return std::nullopt;
    std::optional<TextMatch> best;
    for (const std::string& candidate : candidates)
        for (const float fraction : {0.0f, 0.25f, 0.5f, 0.75f}) {
            const sf::Image image = drawn(candidate, look, fraction);
            const sf::Vector2u size = image.getSize();
            // The whole canvas is masked, so the candidate is cropped to its own coloured pixels
            // exactly as the screen area is.
            const Mask mask = maskOf(image, {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)}, look);
            const double score = mismatch(shown, mask);
            if (!best || score < best->mismatch)
                best = TextMatch{candidate, score};
        }
    return best;
}

} // namespace rz::test
