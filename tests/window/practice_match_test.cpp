// A whole match as a newcomer plays it: the real client, logged in as "demo", against the real practice server
// (--fast) on its own X server, driven with the mouse and keyboard: Play, Ready, hold a direction through the
// match, the results, the lobby again, and one more match in demo's statistics. A shot of the match in play is the
// README's first picture (scripts/readme-pictures).
#include "server/database.hpp"
#include "tests/support/client_screen_fixture.hpp"
#include "tests/support/fake_game_server.hpp" // eventually()
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

const char* const ServerAddress = "127.0.9.40";

bool reddish(sf::Color c)
{
    return c.r > 60 && c.g < 25 && c.b < 25;
}

// A raised cell of the in-game arena: the floor tile tinted 180, 0, 0, at least 28 pixels on a side (the
// lobby's map preview draws its cells far smaller).
bool bigRedCell(const sf::Image& shot)
{
    for (unsigned y = 40; y + 28 < shot.getSize().y; y += 3)
        for (unsigned x = 400; x + 28 < shot.getSize().x - 400; x += 3)
            if (reddish(shot.getPixel(x, y)) && reddish(shot.getPixel(x + 28, y)) && reddish(shot.getPixel(x, y + 28))
                && reddish(shot.getPixel(x + 28, y + 28)) && reddish(shot.getPixel(x + 14, y + 14)))
                return true;
    return false;
}

bool fiveCards(const sf::Image& shot)
{
    for (int slot = 0; slot < 5; ++slot)
        if (brightness(shot.getPixel(70, static_cast<unsigned>(140 + slot * 112 + 88))) < 150)
            return false;
    return true;
}

using PracticeMatch = ClientScreenFixture;

TEST_F(PracticeMatch, PlayReadyAMatchTheResultsAndTheLobbyAgainWithTheStatisticsSaved)
{
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer server(18640, {"--udp-host", ServerAddress, "--seed", "7", "--fast"});
    const std::int32_t demoId = [&] {
        server::Database database(server.databasePath());
        return database.accountByToken("demo")->id;
    }();
    const server::Statistics before = server::Database(server.databasePath()).statistics(demoId);

    auto client = launchClient(
        display,
        {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", ServerAddress}, {"RZ_WEB_URL", server.webUrl()}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(server.waitForLog("Client identified: demo", 60000)) << server.log();

    clickAt(playButton());
    ASSERT_TRUE(server.waitForLog("demo joined lobby", 30000)) << server.log();
    ASSERT_TRUE(screenUntil("practice_match_lobby.png", fiveCards)) << client->standardOutput();
    clickAt(readyButton());
    ASSERT_TRUE(server.waitForLog("Match started in lobby", 30000)) << server.log();

    // The client readies again by itself after its return timer; hold a direction meanwhile.
    display.moveMouse(960, 540);
    display.xdotool({"keydown", "d"}); // D: right, with the default bindings
    ASSERT_TRUE(server.waitForLog("Round started in lobby", 30000)) << server.log();
    const Clock::time_point roundStarted = Clock::now();
    EXPECT_TRUE(screenUntil("practice_match_arena.png", bigRedCell, 15s))
        << "the arena with its raised cells was not shown";
    // The picture of a match in play: six seconds into the round, when the bots have spread out from their bases.
    EXPECT_TRUE(screenUntil(
        "practice_match_play.png",
        [&](const sf::Image& shot) { return Clock::now() - roundStarted >= 6s && bigRedCell(shot); }, 20s))
        << "no arena six seconds into the round";

    ASSERT_TRUE(server.waitForLog("Match over in lobby", 60000)) << server.log();
    display.xdotool({"keyup", "d"});
    display.screenshot(screenshotPath("practice_match_results.png"));
    ASSERT_TRUE(server.waitForLog("Match ended in lobby", 30000)) << server.log();
    EXPECT_TRUE(screenUntil("practice_match_back_in_lobby.png", fiveCards, 30s)) << "the lobby did not return";

    const server::Statistics after = server::Database(server.databasePath()).statistics(demoId);
    EXPECT_EQ(after.gearletGames + after.fireballGames, before.gearletGames + before.fireballGames + 1);

    client->signal(SIGTERM);
    const auto status = client->waitForExit(30s);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0);
}

} // namespace
} // namespace rz::test
