// The real client, logged in as "demo" against the practice web service, on its own X server at 1920 x 1080,
// driven with the mouse and keys as a user would, against a fake game server that records what it sends.
#include "tests/support/client_screen_fixture.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace rz::test {
namespace {

// Centres of the first two lobby rows at 1920 x 1080.
constexpr int RowX = 1000, FirstRowY = 112, SecondRowY = 160;

bool greenBand(sf::Color c)
{
    return c.g > 140 && c.r < 60 && c.b < 110;
}
bool redBand(sf::Color c)
{
    return c.r > 110 && c.g < 50 && c.b < 50;
}
bool closedRed(sf::Color c)
{
    return c.r > 150 && c.g < 40 && c.b < 40;
}
bool white(sf::Color c)
{
    return c.r > 230 && c.g > 230 && c.b > 230;
}

class MainMenuWindow : public ClientScreenFixture {
protected:
    // Each test takes its own game-server address and web-service port.
    void start(int slot)
    {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        web = std::make_unique<PracticeServer>(
            18360 + slot, std::vector<std::string>{"--udp-host", "127.0.6." + std::to_string(90 + slot)});
        server = std::make_unique<FakeGameServer>("127.0.6." + std::to_string(40 + slot));
        server->answerPings(true);
        client = launchClient(
            display,
            {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", server->address()}, {"RZ_WEB_URL", web->webUrl()}}});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(server->waitForCount(wire::Identify, 1, 60s))
            << client->standardOutput() << client->standardError();
        ASSERT_TRUE(client->waitForOutput("Logged in as Orvane user demo (Demo Pilot)\n", 5s));
    }

    void sendLobbies()
    {
        server->sendToClient(std::move(wire::message(wire::LobbyList)
                                           .u16(2)
                                           .string("Cinder Hall")
                                           .u16(3)
                                           .boolean(true)
                                           .string("Full House")
                                           .u16(5)
                                           .boolean(false)));
    }

    std::unique_ptr<PracticeServer> web;
    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<ChildProcess> client;
};

TEST_F(MainMenuWindow, PlayQueuesAndTheServerPlacesTheClientInALobby)
{
    start(1);
    ASSERT_TRUE(server->waitForMessage(wire::LobbyList, 10s)) << "the menu asks for the lobby list";
    sendLobbies();
    // The closed lobby's count is red; the card shows the user's statistics in white.
    ASSERT_TRUE(screenUntil("menu.png", [](const sf::Image& shot) {
        return countWhere(shot, {1700, SecondRowY - 20, 160, 40}, closedRed) > 30
            && countWhere(shot, {60, 130, 580, 350}, white) > 500;
    }));

    clickAndSee(playButton());
    const auto queueJoin = server->waitForMessage(wire::QueueJoin, 10s);
    ASSERT_TRUE(queueJoin);
    wire::Reader body = queueJoin->body();
    EXPECT_EQ(body.i32(), wire::QueueCasual);

    server->sendToClient(wire::message(wire::QueueJoin));
    ASSERT_TRUE(screenUntil("queued.png", [](const sf::Image& shot) {
        return countWhere(shot, {1000, 490, 600, 40}, greenBand) > 10000;
    }));
    clickAndSee(RowX, FirstRowY); // queued: the rows do not answer

    server->sendToClient(wire::message(wire::QueueLeave));
    ASSERT_TRUE(screenUntil("unqueued.png", [](const sf::Image& shot) {
        return countWhere(shot, {1000, 490, 600, 40}, greenBand) == 0;
    }));
    clickAndSee(RowX, FirstRowY);
    const auto join = server->waitForMessage(wire::JoinLobby, 10s);
    ASSERT_TRUE(join);
    wire::Reader joinBody = join->body();
    EXPECT_EQ(joinBody.string(), "Cinder Hall");
    EXPECT_EQ(server->count(wire::JoinLobby), 1) << "the click while queued sent nothing";

    // The server's placement: the menu gives way to "Joining Lobby...", then the roster opens the lobby.
    const sf::IntRect caption(40, 8, 300, 34);
    const std::optional<sf::Image> menu = display.screenshot(screenshotPath("before-join.png"));
    ASSERT_TRUE(menu);
    server->sendToClient(std::move(wire::message(wire::JoinLobby).string("L-77")));
    const auto captionChanged = [&](const sf::Image& before, const sf::Image& after) {
        return countWhere(before, caption, white) != countWhere(after, caption, white);
    };
    // The top bar shows the caption set by the frame before, so the first frame without rows may still
    // read "Main Menu": wait for the new caption too.
    const auto joining = screenUntil("joining.png", [&](const sf::Image& shot) {
        return countWhere(shot, {760, 300, 1000, 300}, greenBand) == 0
            && countWhere(shot, {1700, SecondRowY - 20, 160, 40}, closedRed) == 0 // no lobby rows
            && captionChanged(*menu, shot);
    });
    ASSERT_TRUE(joining) << "caption: \"Joining Lobby...\"";

    server->sendToClient(
        std::move(wire::message(wire::Roster).string("L-77").u16(1).string("demo").u16(1).boolean(false)));
    ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 10s));

    // The server's LeaveLobby brings the menu back, which asks for the list at once.
    const std::size_t before = server->received().size();
    server->sendToClient(wire::message(wire::LeaveLobby));
    ASSERT_TRUE(server->waitForMessage(wire::LobbyList, 10s, before));
    sendLobbies();
    ASSERT_TRUE(screenUntil("left.png", [](const sf::Image& shot) {
        return countWhere(shot, {1700, SecondRowY - 20, 160, 40}, closedRed) > 30;
    }));
}

TEST_F(MainMenuWindow, StatsShowsTheGlobalChartsAndQuitSaysGoodbye)
{
    start(2);
    clickAndSee(statsButton());
    ASSERT_TRUE(web->waitForLog("gearstats", 10000)) << "the statistics are fetched";
    // Chart 1 (centre 960, 540; radii 108 to 320): the Gearlet arc starts at 12 o'clock in blue.
    ASSERT_TRUE(screenUntil("stats.png", [](const sf::Image& shot) {
        const sf::Color arc = shot.getPixel(975, 540 - 214);
        const sf::Color ring = shot.getPixel(945, 540 - 214); // just left of 12 o'clock: the ring, orange
        return arc.b > 120 && arc.r < 60 && ring.r > 150 && ring.b < 60;
    }));
    display.pressKey("Escape");
    ASSERT_TRUE(screenUntil("back-to-menu.png", [](const sf::Image& shot) {
        return countWhere(shot, {60, 130, 580, 350}, white) > 500;
    }));

    pointAt(quitButton().x, quitButton().y);
    display.click(1); // the window closes: no later frame to wait for
    const std::optional<int> status = client->waitForExit(20s);
    ASSERT_TRUE(status) << "still running after Quit";
    EXPECT_EQ(*status, 0);
    ASSERT_TRUE(server->waitForCount(wire::Goodbye, 1, 2s));
    EXPECT_EQ(server->received().back().opcode(), wire::Goodbye);
}

TEST_F(MainMenuWindow, ASilentServerBringsTheReconnectNoticeAfterFiveSeconds)
{
    start(3);
    // Identified: no notice. The band spans x 560 to 1360 and y 390 to 474.
    const sf::IntRect band(760, 400, 400, 30);
    ASSERT_TRUE(screenUntil("linked.png", [&](const sf::Image& shot) { return countWhere(shot, band, redBand) == 0; }));
    server->answerPings(false);
    const Clock::time_point silentFrom = Clock::now();
    ASSERT_TRUE(screenUntil(
        "reconnect.png", [&](const sf::Image& shot) { return countWhere(shot, band, redBand) > 3000; }, 30s));
    EXPECT_GT(Clock::now() - silentFrom, 4s);

    server->answerPings(true); // the next Pong identifies again and the notice goes
    ASSERT_TRUE(server->waitForCount(wire::Identify, 2, 10s));
    ASSERT_TRUE(
        screenUntil("relinked.png", [&](const sf::Image& shot) { return countWhere(shot, band, redBand) == 0; }));
}

} // namespace
} // namespace rz::test
