// The real client against the real practice server (--fast) through a relay that makes the link bad: a whole match
// played through loss, delay and jitter in both directions without a reconnect, and a blackout long enough for
// the reconnect notice, from which the client recovers once datagrams pass again.
#include "server/database.hpp"
#include "tests/support/client_screen_fixture.hpp"
#include "tests/support/lossy_relay.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

const char* const ServerAddress = "127.0.12.40";
const char* const RelayAddress = "127.0.12.41"; // what the client takes for its server

bool fiveCards(const sf::Image& shot)
{
    for (int slot = 0; slot < 5; ++slot)
        if (brightness(shot.getPixel(70, static_cast<unsigned>(140 + slot * 112 + 88))) < 150)
            return false;
    return true;
}

// The reconnect notice: a red band across the middle of the main menu.
int reconnectBandPixels(const sf::Image& shot)
{
    int count = 0;
    for (unsigned y = 400; y < 430; ++y)
        for (unsigned x = 760; x < 1160; ++x) {
            const sf::Color c = shot.getPixel(x, y);
            if (c.r > 110 && c.g < 50 && c.b < 50)
                ++count;
        }
    return count;
}

class LossyLink : public ClientScreenFixture {
protected:
    void start(int httpPort)
    {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        server = std::make_unique<PracticeServer>(
            httpPort, std::vector<std::string>{"--udp-host", ServerAddress, "--seed", "7", "--fast"});
        relay = std::make_unique<LossyRelay>(RelayAddress, ServerAddress);
        client = launchClient(
            display,
            {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", RelayAddress}, {"RZ_WEB_URL", server->webUrl()}}});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(server->waitForLog("Client identified: demo", 60000)) << server->log();
    }

    // A click whose datagram or answer the link lost is clicked again, as a player would, until `done` holds.
    bool clickUntil(ClickPoint point, const std::function<bool()>& done, int attempts, int waitMilliseconds)
    {
        for (int attempt = 0; attempt < attempts; ++attempt) {
            clickAt(point);
            if (waitUntil(done, std::chrono::milliseconds(waitMilliseconds)))
                return true;
        }
        return false;
    }

    std::unique_ptr<PracticeServer> server;
    std::unique_ptr<LossyRelay> relay;
    std::unique_ptr<ChildProcess> client;
};

TEST_F(LossyLink, AWholeMatchThroughTenPercentLossAndJitteredDelayNeedsNoReconnect)
{
    start(18670);
    const std::int32_t demoId = server::Database(server->databasePath()).accountByToken("demo")->id;
    const server::Statistics before = server::Database(server->databasePath()).statistics(demoId);
    relay->setConditions({0.10, 80, 40});

    // Play again while the lobby does not show: the server answers a seated client with its lobby once more.
    const auto lobbyShown = [&] {
        const std::optional<sf::Image> shot = display.screenshot(screenshotPath("lossy_lobby.png"));
        return shot && fiveCards(*shot);
    };
    ASSERT_TRUE(clickUntil(playButton(), lobbyShown, 4, 10000)) << server->log() << client->standardOutput();
    // A Ready that went astray is clicked again once the lobby's repeated state has told the client where it stands.
    ASSERT_TRUE(clickUntil(
        readyButton(), [&] { return server->countInLog("Match started in lobby") > 0; }, 4, 8000))
        << server->log() << client->standardOutput();
    display.moveMouse(960, 540);
    display.xdotool({"keydown", "d"});
    ASSERT_TRUE(server->waitForLog("Round started in lobby", 40000)) << server->log();
    ASSERT_TRUE(server->waitForLog("Match over in lobby", 60000)) << server->log();
    display.xdotool({"keyup", "d"});
    ASSERT_TRUE(server->waitForLog("Match ended in lobby", 30000)) << server->log();
    EXPECT_TRUE(screenUntil("lossy_back_in_lobby.png", fiveCards, 30s)) << "the lobby did not return";

    // The link held: one identification for the whole run, and the match in demo's statistics once.
    EXPECT_EQ(server->countInLog("Client identified: demo"), 1) << server->log();
    const server::Statistics after = server::Database(server->databasePath()).statistics(demoId);
    EXPECT_EQ(after.gearletGames + after.fireballGames, before.gearletGames + before.fireballGames + 1);
    EXPECT_GT(relay->dropped(), 0);

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

TEST_F(LossyLink, ASixSecondBlackoutBringsTheReconnectNoticeAndTheClientRecovers)
{
    start(18671);
    ASSERT_TRUE(screenUntil(
        "blackout_before.png", [](const sf::Image& shot) { return reconnectBandPixels(shot) == 0; }, 30s));
    relay->setBlackout(true);
    const auto blackoutStarted = std::chrono::steady_clock::now();
    const auto noticeShown = screenUntil(
        "blackout_notice.png", [](const sf::Image& shot) { return reconnectBandPixels(shot) > 3000; }, 30s);
    // Six seconds at least, however soon the notice came.
    waitUntil([&] { return std::chrono::steady_clock::now() - blackoutStarted >= 6s; }, 10000ms);
    relay->setBlackout(false);
    ASSERT_TRUE(noticeShown) << "no reconnect notice through the blackout";

    ASSERT_TRUE(waitUntil([&] { return server->countInLog("Client identified: demo") >= 2; }, 20000ms))
        << "the client did not identify again once the link returned\n"
        << server->log();
    EXPECT_TRUE(screenUntil(
        "blackout_recovered.png", [](const sf::Image& shot) { return reconnectBandPixels(shot) == 0; }, 30s))
        << "the notice stayed after the link returned";
    // Back on its feet: Play still seats it in a lobby.
    clickAt(playButton());
    EXPECT_TRUE(server->waitForLog("demo joined lobby", 30000)) << server->log();

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

} // namespace
} // namespace rz::test
