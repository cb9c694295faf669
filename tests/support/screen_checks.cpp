/*
 * Helpers for window tests: counting pixels of an area by colour, and taking screenshots again and
 * again until a predicate holds, polling every 10 ms through waitUntil.
 */
#include "tests/support/screen_checks.hpp"

#include "tests/support/process.hpp"

#include <filesystem>

namespace rz::test {

std::string screenshotPath(const std::string& name)
{
    const std::string directory = std::string(RZ_BUILD_DIR) + "/screenshots";
    // Called on every use; it does nothing when the directory already exists.
    std::filesystem::create_directories(directory);
    return directory + "/" + name;
}

int countWhere(const sf::Image& image, sf::IntRect area, const std::function<bool(sf::Color)>& test)
{
    int count = 0;
    // The area must lie inside the image. Right and bottom edges are exclusive: left 2, width 3
    // covers x 2 to 4.
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (test(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))))
                ++count;
    return count;
}

int countNear(const sf::Image& image, sf::IntRect area, sf::Color colour, int tolerance)
{
    return countWhere(image, area, [&](sf::Color pixel) { return closeColour(pixel, colour, tolerance); });
}

std::optional<sf::Image> screenUntil(const XvfbDisplay& display, const std::string& path,
                                     const std::function<bool(const sf::Image&)>& holds,
                                     std::chrono::milliseconds timeout)
{
    std::optional<sf::Image> shot;
    const bool seen = waitUntil(
        [&] {
            // Every attempt overwrites the same file, and a failed screenshot counts as not
            // holding.
            shot = display.screenshot(path);
            return shot && holds(*shot);
        },
        timeout, std::chrono::milliseconds(10));
    // The last shot is returned only when it passed; otherwise nothing.
    return seen ? shot : std::nullopt;
}

bool pointerShownAt(const XvfbDisplay& display, int x, int y, const std::string& path,
                    std::chrono::milliseconds timeout)
{
    display.moveMouse(x, y);
    // The cursor's cyan body, a little below and right of its tip.
    return screenUntil(
               display, path,
               [&](const sf::Image& shot) {
                   const sf::Color inside = shot.getPixel(static_cast<unsigned>(x + 14), static_cast<unsigned>(y + 14));
                   // Only the single pixel at (x + 14, y + 14) is tested: red below 30 with green
                   // and blue above 90, so (10, 200, 200) passes.
                   return inside.r < 30 && inside.g > 90 && inside.b > 90;
               },
               timeout)
        .has_value();
}

} // namespace rz::test
