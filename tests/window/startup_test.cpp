// The real client on its own X server: start-up log, gfxcfg.ini, the window's placement, what the first
// frames show, and a clean exit on SIGTERM.
#include "tests/support/client_launcher.hpp"
#include "tests/support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace rz::test {
namespace {

const std::string metisBanner = "\x1b[36;1m[ Metis : Initializing ]\x1b[0m";
const std::string virizoverBanner = "\x1b[35;1m[ Virizover : Initializing ]\x1b[0m";

class ClientStartup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new XvfbDisplay(1920, 1080); }
    static void TearDownTestSuite()
    {
        delete display;
        display = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(display->ready()) << "Xvfb did not start"; }

    static XvfbDisplay* display;
};
XvfbDisplay* ClientStartup::display = nullptr;

// The grey backdrop interpolates from (130,130,130) at y 50 to (24,24,24) at the bottom on the left edge, and
// from (108,108,108) to (16,16,16) on the right edge.
sf::Color backdropOnEdge(bool left, float y)
{
    const float t = (y - 50.0f) / (1080.0f - 50.0f);
    const float top = left ? 130.0f : 108.0f;
    const float bottom = left ? 24.0f : 16.0f;
    const auto v = static_cast<sf::Uint8>(top + (bottom - top) * t + 0.5f);
    return sf::Color(v, v, v);
}

int whitePixelsIn(const sf::Image& shot, int x0, int y0, int width, int height)
{
    int count = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const sf::Color c = shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (c.r > 230 && c.g > 230 && c.b > 230)
                ++count;
        }
    return count;
}

TEST_F(ClientStartup, OpensFullScreenDrawsTheFrameAndExitsCleanlyOnSigterm)
{
    ClientRunDirectory run;
    auto client = launchClient(*display, {run.path(), {}, {}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(client->waitForOutput("Local user\n", 60s)) << client->standardOutput() << client->standardError();

    // The start-up log, byte for byte, in order.
    const std::vector<std::string> lines = client->outputLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], metisBanner);
    EXPECT_EQ(lines[1], virizoverBanner);
    EXPECT_EQ(lines[2], "view size: 1920 x 1080");
    EXPECT_EQ(lines[3], "Local user");

    // No gfxcfg.ini was there: the five default lines were written.
    EXPECT_EQ(readFile(run.file("gfxcfg.ini")),
              "depth = 24\nstencil = 8\nantialiasing = 16\nmajor-version = 3\nminor-version = 2\n");

    // The window covers the whole screen from the origin.
    ASSERT_TRUE(waitForClientWindow(*display, 30s));
    const auto geometry = display->windowGeometry("rorezido");
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(geometry->x, 0);
    EXPECT_EQ(geometry->y, 0);
    EXPECT_EQ(geometry->width, 1920u);
    EXPECT_EQ(geometry->height, 1080u);

    // The client's own cursor follows the pointer, and the main menu's caption appears in the top bar from
    // the second frame on; wait for a frame that shows both.
    display->moveMouse(600, 400);
    const std::string path = screenshotPath("startup.png");
    std::optional<sf::Image> shot;
    auto cursorShown = [&] { return whitePixelsIn(*shot, 600, 400, 34, 34) > 20; };
    auto captionShown = [&] { return whitePixelsIn(*shot, 40, 8, 160, 34) > 60; };
    waitUntil([&] { return (shot = display->screenshot(path)) && cursorShown() && captionShown(); }, 60s, 200ms);
    ASSERT_TRUE(shot.has_value()) << "no screenshot";
    EXPECT_TRUE(cursorShown()) << "white cursor outline not found at (600, 400)";
    EXPECT_TRUE(captionShown()) << "no caption text in the top bar";
    EXPECT_LT(whitePixelsIn(*shot, 300, 8, 160, 34), 5) << "the caption reaches too far";

    // Backdrop: grey gradient along both edges (above the additive floor strip).
    for (float y : {120.0f, 430.0f, 760.0f}) {
        EXPECT_TRUE(closeColour(shot->getPixel(2, static_cast<unsigned>(y)), backdropOnEdge(true, y), 6))
            << "left edge y " << y << ": " << describe(shot->getPixel(2, static_cast<unsigned>(y)));
        EXPECT_TRUE(closeColour(shot->getPixel(1917, static_cast<unsigned>(y)), backdropOnEdge(false, y), 6))
            << "right edge y " << y << ": " << describe(shot->getPixel(1917, static_cast<unsigned>(y)));
    }
    // Top bar: pink at alpha 112 over black at the top-left, fading to nothing at the right; white underline.
    EXPECT_TRUE(closeColour(shot->getPixel(2, 2), sf::Color(112, 79, 83), 8)) << describe(shot->getPixel(2, 2));
    EXPECT_TRUE(closeColour(shot->getPixel(1915, 10), sf::Color(0, 0, 0), 4)) << describe(shot->getPixel(1915, 10));
    EXPECT_TRUE(closeColour(shot->getPixel(960, 49), sf::Color::White, 4)) << describe(shot->getPixel(960, 49));
    // Cursor body: the blue gradient triangle inside the white outline.
    const sf::Color body = shot->getPixel(616, 416);
    EXPECT_LT(body.r, 40) << describe(body);
    EXPECT_GT(body.b, 110) << describe(body);
    EXPECT_GT(body.g, 90) << describe(body);

    // SIGTERM closes the window and the normal shutdown ends the process with status 0.
    client->signal(SIGTERM);
    const std::optional<int> status = client->waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << "client still running after SIGTERM";
    EXPECT_EQ(*status, 0) << client->standardError();
}

TEST_F(ClientStartup, ExitsWithStatusOneWhenGfxcfgCanNeitherBeReadNorCreated)
{
    ClientRunDirectory run;
    // A link into a directory that does not exist: opening fails for reading and for writing, even as root.
    std::filesystem::create_symlink(run.path() + "/missing/gfxcfg.ini", run.file("gfxcfg.ini"));
    auto client = launchClient(*display, {run.path(), {}, {}});
    const std::optional<int> status = client->waitForExit(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
    // Standard output holds the two banners and nothing more; standard error says why, on one line.
    EXPECT_EQ(client->standardOutput(), metisBanner + "\n" + virizoverBanner + "\n");
    const std::string error = client->standardError();
    EXPECT_NE(error.find("gfxcfg.ini"), std::string::npos) << error;
    EXPECT_FALSE(display->windowGeometry("rorezido").has_value());
}

TEST_F(ClientStartup, NegativeContextVersionsStillOpenTheWindow)
{
    ClientRunDirectory run;
    {
        std::ofstream config(run.file("gfxcfg.ini"));
        config << "depth=-24\nmajor-version = -3\nminor-version = -1\n";
    }
    auto client = launchClient(*display, {run.path(), {"-token"}, {}});
    ASSERT_TRUE(client->waitForOutput("view size: 1920 x 1080\n", 60s)) << client->standardError();
    // "-token" without its value is a local start.
    EXPECT_TRUE(client->waitForOutput("Local user\n", 30s));
    client->signal(SIGTERM);
    const std::optional<int> status = client->waitForExit(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    // An existing file is never rewritten.
    EXPECT_EQ(readFile(run.file("gfxcfg.ini")), "depth=-24\nmajor-version = -3\nminor-version = -1\n");
}

} // namespace
} // namespace rz::test
