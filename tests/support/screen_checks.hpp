#pragma once
// Reading the real client's screen in window tests: screenshots under the build tree, pixels counted by
// colour, and waits until a screenshot shows what a test expects (the client draws at its own pace).
#include "tests/support/xvfb.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace rz::test {

// build/screenshots/<name>, the directory made on first use.
std::string screenshotPath(const std::string& name);

// Pixels of an area whose colour passes the test.
int countWhere(const sf::Image& image, sf::IntRect area, const std::function<bool(sf::Color)>& test);
// Pixels of an area whose colour is within tolerance of colour in each channel.
int countNear(const sf::Image& image, sf::IntRect area, sf::Color colour, int tolerance);
inline int brightness(sf::Color colour)
{
    return colour.r + colour.g + colour.b;
}

// Screenshots into path until one satisfies holds; that one, or nothing when the deadline passed.
std::optional<sf::Image> screenUntil(const XvfbDisplay& display, const std::string& path,
                                     const std::function<bool(const sf::Image&)>& holds,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Moves the pointer to (x, y) and waits until a frame shows the client's own cursor there, so that a
// click which follows lands where the test means it to.
bool pointerShownAt(const XvfbDisplay& display, int x, int y, const std::string& path,
                    std::chrono::milliseconds timeout);

} // namespace rz::test
