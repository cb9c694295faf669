/*
 * Runs a private Xvfb server and drives it with X command-line tools. The constructor starts Xvfb
 * with -displayfd on a pipe and reads back the display number it chose; an empty displayName means
 * no usable display. environment() passes DISPLAY to every tool and client run against it. A
 * display made by endingWithLastClient is detached rather than stopped when destroyed, and Xvfb's
 * -terminate then ends it after its last client leaves.
 */
#include "tests/support/xvfb.hpp"

#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace rz::test {

namespace {

// Xvfb writes the display number it chose to this descriptor once it accepts clients (-displayfd).
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout)
{
    std::string digits;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    while (std::chrono::steady_clock::now() < deadline) {
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n == 1) {
            if (c == '\n')
                return digits;
            digits.push_back(c);
        } else if (n == 0) {
            // A read of 0 is end of file, because every write end has closed, for example when
            // Xvfb exits without writing a number.
            break;
        } else {
            std::this_thread::sleep_for(10ms);
        }
    }
    // Reaching the deadline or end of file without a newline gives an empty string.
    return std::string();
}

} // namespace

XvfbDisplay::XvfbDisplay(unsigned width, unsigned height)
    : XvfbDisplay(width, height, false)
{
}

std::unique_ptr<XvfbDisplay> XvfbDisplay::endingWithLastClient(unsigned width, unsigned height)
{
    return std::unique_ptr<XvfbDisplay>(new XvfbDisplay(width, height, true));
}

XvfbDisplay::XvfbDisplay(unsigned width, unsigned height, bool endWithLastClient)
    : endsWithLastClient(endWithLastClient)
{
    int pipeEnds[2];
    // If the pipe cannot be made, no server starts and displayName stays empty.
    if (::pipe(pipeEnds) != 0)
        return;
    // The write end must survive exec in Xvfb; the read end stays with us.
    ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    LaunchOptions options;
    options.program = "Xvfb";
    // -noreset keeps the server running across client disconnects, while -terminate ends it after
    // the last client.
    options.arguments = {"-displayfd",
                         std::to_string(pipeEnds[1]),
                         "-screen",
                         "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x24",
                         "-nolisten",
                         "tcp",
                         endWithLastClient ? "-terminate" : "-noreset"};
    options.captureOutput = false;
    server = std::make_unique<ChildProcess>(options);
    ::close(pipeEnds[1]);
    // Our own write end was closed just above, so if Xvfb exits before writing, the read sees end
    // of file instead of waiting the full 30 s.
    const std::string number = server->started() ? readDisplayNumber(pipeEnds[0], 30s) : std::string();
    ::close(pipeEnds[0]);
    if (!number.empty())
        displayName = ":" + number;
}

XvfbDisplay::~XvfbDisplay()
{
    if (endsWithLastClient && server) {
        // The server process is left running here, neither signalled nor waited for.
        server->detach();
        return;
    }
    if (server && server->started()) {
        server->signal(SIGTERM);
        // Waits up to 10 s for Xvfb to exit after SIGTERM.
        server->waitForExit(10s);
    }
}

std::map<std::string, std::string> XvfbDisplay::environment() const
{
    return {{"DISPLAY", displayName}};
}

bool XvfbDisplay::xdotool(const std::vector<std::string>& arguments) const
{
    LaunchOptions options{"xdotool", arguments, "", environment()};
    // True only when xdotool exits with status 0; the mouse and key helpers below ignore the
    // result.
    return runCommand(options, 20s).status == 0;
}

void XvfbDisplay::moveMouse(int x, int y) const
{
    xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

void XvfbDisplay::click(int button) const
{
    xdotool({"click", std::to_string(button)});
}

void XvfbDisplay::pressKey(const std::string& key) const
{
    xdotool({"key", key});
}

std::optional<sf::Image> XvfbDisplay::screenshot(const std::string& path) const
{
    // import captures the root window into `path`, and SFML then loads that file; if either step
    // fails, nothing is returned.
    LaunchOptions options{"import", {"-window", "root", path}, "", environment()};
    if (runCommand(options, 30s).status != 0)
        return std::nullopt;
    sf::Image image;
    if (!image.loadFromFile(path))
        return std::nullopt;
    return image;
}

std::optional<XvfbDisplay::WindowGeometry> XvfbDisplay::windowGeometry(const std::string& title) const
{
    LaunchOptions options{"xwininfo", {"-name", title}, "", environment()};
    const CommandResult result = runCommand(options, 20s);
    if (result.status != 0)
        return std::nullopt;
    auto field = [&](const char* label) -> std::optional<long> {
        std::smatch match;
        // Matches the label, a colon, and a signed integer, so "Width: 800" gives 800 and
        // "Absolute upper-left X: -4" gives -4.
        const std::regex pattern(std::string(label) + R"(:\s*(-?\d+))");
        if (!std::regex_search(result.output, match, pattern))
            return std::nullopt;
        return std::stol(match[1].str());
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto w = field("Width");
    const auto h = field("Height");
    // All four fields must be found, or no geometry is returned.
    if (!x || !y || !w || !h)
        return std::nullopt;
    return WindowGeometry{static_cast<int>(*x), static_cast<int>(*y), static_cast<unsigned>(*w),
                          static_cast<unsigned>(*h)};
}

bool closeColour(sf::Color actual, sf::Color expected, int tolerance)
{
    // Compares red, green and blue only, each within the tolerance; alpha is not checked.
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance
        && std::abs(actual.b - expected.b) <= tolerance;
}

std::string describe(sf::Color colour)
{
    std::ostringstream text;
    // Each channel is cast to int so it prints as a number and not as a character.
    text << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ")";
    return text.str();
}

} // namespace rz::test
