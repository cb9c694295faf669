// A newcomer's first minutes: the real client, logged in as "demo", against the real practice server on its
// own X server at 1920 x 1080, driven with the mouse as a user would: the main menu with the server's lobbies and
// demo's statistics, Play, a lobby filled with bots, Ready, and the start countdown. The menu and the countdown
// are the README's second and third pictures (scripts/readme-pictures).
#include "tests/support/client_screen_fixture.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

const char* const ServerAddress = "127.0.10.1";

using PracticeLobby = ClientScreenFixture;

TEST_F(PracticeLobby, PlayLandsInALobbyWithFourBotsAndReadyStartsTheCountdown)
{
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    // Normal speed: the countdown then lasts 10 s, long enough to be seen on a software display.
    PracticeServer server(18700, {"--udp-host", ServerAddress, "--seed", "7"});
    auto client = launchClient(
        display,
        {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", ServerAddress}, {"RZ_WEB_URL", server.webUrl()}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(client->waitForOutput("Logged in as Orvane user demo (Demo Pilot)\n", 60s)) << client->standardError();
    ASSERT_TRUE(server.waitForLog("Client identified: demo", 60000)) << server.log();

    // The main menu: the practice server's four lobbies in rows, and demo's statistics card with its figures (the
    // pointer on "Play", as a newcomer's would be).
    display.moveMouse(playButton().x, playButton().y);
    const auto menu = screenUntil("practice_menu.png", [](const sf::Image& shot) {
        for (int row = 0; row < 4; ++row)
            if (countNear(shot, {700, 92 + row * 48, 1180, 40}, sf::Color::White, 25) < 40)
                return false;
        return countNear(shot, {60, 130, 580, 350}, sf::Color::White, 25) > 500;
    });
    EXPECT_TRUE(menu) << "the main menu never showed four lobby rows beside the statistics card";

    clickAt(playButton());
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
    clickAt(readyButton());
    ASSERT_TRUE(server.waitForLog("Countdown started in lobby", 30000)) << server.log();
    const auto countdown = screenUntil(
        "practice_countdown.png",
        [](const sf::Image& shot) {
            return countNear(shot, {450, 640, 480, 200}, sf::Color(255, 200, 0), 30) > 50;
        },
        9s);
    EXPECT_TRUE(countdown) << "\"GAME STARTS IN\" was not shown";

    client->signal(SIGTERM);
    const auto status = client->waitForExit(30s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

} // namespace
} // namespace rz::test
