// A newcomer's first minutes: the real client, logged in as "demo", against the real practice server on its
// own X server at 1920 x 1080, driven with the mouse as a user would: Play, a lobby filled with bots, Ready,
// and the start countdown.
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

constexpr int PlayX = 1600, ButtonY = 1012;   // main menu: "Play"
constexpr int ReadyX = 1720;                  // lobby screen: "Ready", on the same row
const char* const ServerAddress = "127.0.10.1";

std::string screenshotPath(const std::string& name)
{
    const std::string directory = std::string(RZ_BUILD_DIR) + "/screenshots";
    std::filesystem::create_directories(directory);
    return directory + "/" + name;
}

int countNear(const sf::Image& image, sf::IntRect area, sf::Color colour, int tolerance)
{
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (closeColour(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), colour, tolerance))
                ++count;
    return count;
}

int brightness(sf::Color colour)
{
    return colour.r + colour.g + colour.b;
}

class PracticeLobby : public ::testing::Test {
protected:
    std::optional<sf::Image> screenUntil(const std::string& name, const std::function<bool(const sf::Image&)>& holds,
                                         Clock::duration timeout = 40s)
    {
        std::optional<sf::Image> shot;
        const bool seen = eventually([&] {
            shot = display.screenshot(screenshotPath(name));
            return shot && holds(*shot);
        }, timeout);
        return seen ? shot : std::nullopt;
    }

    // Waits until a frame shows the client's own pointer at (x, y), so the click that follows lands there.
    void clickAt(int x, int y)
    {
        display.moveMouse(x, y);
        ASSERT_TRUE(screenUntil("practice_pointer.png", [&](const sf::Image& shot) {
            const sf::Color inside = shot.getPixel(static_cast<unsigned>(x + 14), static_cast<unsigned>(y + 14));
            return inside.r < 30 && inside.g > 90 && inside.b > 90;
        })) << "the pointer never reached " << x << ", " << y;
        display.click(1);
    }

    XvfbDisplay display{1920, 1080};
    ClientRunDirectory run;
};

TEST_F(PracticeLobby, PlayLandsInALobbyWithFourBotsAndReadyStartsTheCountdown)
{
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    // Normal speed: the countdown then lasts 10 s, long enough to be seen on a software display.
    PracticeServer server(18700, {"--udp-host", ServerAddress, "--seed", "7"});
    auto client = launchClient(display, {run.path(), {"-token", "demo"},
                                         {{"RZ_SERVER_HOST", ServerAddress}, {"RZ_WEB_URL", server.webUrl()}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(client->waitForOutput("Logged in as Orvane user demo (Demo Pilot)\n", 60s)) << client->standardError();
    ASSERT_TRUE(server.waitForLog("Client identified: demo", 60000)) << server.log();

    clickAt(PlayX, ButtonY);
    ASSERT_TRUE(server.waitForLog("demo joined the queue", 30000)) << server.log();
    ASSERT_TRUE(server.waitForLog("demo joined lobby", 30000)) << server.log();
    ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 30s));

    // Five cards, each banded in its member's rank colour: demo and four bots.
    const auto lobby = screenUntil("practice_lobby.png", [](const sf::Image& shot) {
        for (int slot = 0; slot < 5; ++slot)
            if (brightness(shot.getPixel(70, static_cast<unsigned>(140 + slot * 112 + 88))) < 150)
                return false;
        return true;
    });
    ASSERT_TRUE(lobby) << "the lobby never showed five filled cards\n" << client->standardOutput();
    EXPECT_EQ(countNear(*lobby, {450, 640, 480, 200}, sf::Color(255, 200, 0), 30), 0) << "no countdown before Ready";

    // The bots are ready at once; demo's Ready starts the countdown.
    clickAt(ReadyX, ButtonY);
    ASSERT_TRUE(server.waitForLog("Countdown started in lobby", 30000)) << server.log();
    const auto countdown = screenUntil("practice_countdown.png", [](const sf::Image& shot) {
        return countNear(shot, {450, 640, 480, 200}, sf::Color(255, 200, 0), 30) > 50;
    }, 9s);
    EXPECT_TRUE(countdown) << "\"GAME STARTS IN\" was not shown";

    client->signal(SIGTERM);
    const auto status = client->waitForExit(30s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

} // namespace
} // namespace rz::test
