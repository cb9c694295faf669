#pragma once
// A private X server for one test process: Xvfb on a free display number of its own, plus the tools the
// real-window tests drive it with (xdotool input, xwininfo geometry, screenshots read back as images).
#include "tests/support/process.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <map>
#include <vector>

#include <memory>
#include <optional>
#include <string>

namespace rz::test {

class XvfbDisplay {
public:
    // Starts Xvfb at width x height x 24 and waits until it accepts clients.
    explicit XvfbDisplay(unsigned width = 1920, unsigned height = 1080);
    // For a test process that connects to the display itself (GL contexts): the server must outlive that
    // connection, which closes only at exit, so Xvfb ends on its own once its last client has gone.
    static std::unique_ptr<XvfbDisplay> endingWithLastClient(unsigned width, unsigned height);
    ~XvfbDisplay();

    bool ready() const { return !displayName.empty(); }
    const std::string& name() const { return displayName; } // ":N"
    // Environment for a child that should use this display.
    std::map<std::string, std::string> environment() const;

    // xdotool with the given arguments on this display; true when it succeeded.
    bool xdotool(const std::vector<std::string>& arguments) const;
    void moveMouse(int x, int y) const;
    void click(int button) const;                // press and release
    void pressKey(const std::string& key) const; // press and release, xdotool key names

    // "import -window root" into path (PNG); the image read back, or nothing when it failed.
    std::optional<sf::Image> screenshot(const std::string& path) const;

    struct WindowGeometry {
        int x = 0, y = 0;
        unsigned width = 0, height = 0;
    };
    // Absolute placement of the first window named title, from xwininfo.
    std::optional<WindowGeometry> windowGeometry(const std::string& title) const;

private:
    XvfbDisplay(unsigned width, unsigned height, bool endWithLastClient);
    std::unique_ptr<ChildProcess> server;
    bool endsWithLastClient = false;
    std::string displayName;
};

// Whether two colours differ by at most tolerance in each of red, green and blue.
bool closeColour(sf::Color actual, sf::Color expected, int tolerance);
std::string describe(sf::Color colour);

} // namespace rz::test
