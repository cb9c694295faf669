// The lobby screen in the real client, on its own X server, against a fake game server and the practice web
// service (which knows the roster's names: the client drops members whose profile it cannot confirm).
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/screen_checks.hpp"
#include "tests/support/sound_recording_client.hpp"
#include "tests/support/wave_recording.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

const char* const LobbyId = "Forge-1";

wire::Writer lobbyUpdate()
{
    wire::Writer message = wire::message(wire::MatchUpdate);
    message.string(LobbyId);
    return message;
}

wire::Writer chat(const std::string& sender, const std::string& text)
{
    return std::move(wire::message(wire::Chat).string(sender).string(text));
}

std::string sentText(const ReceivedDatagram& datagram)
{
    wire::Reader body = datagram.body();
    return body.string();
}

TEST(LobbyScreen, ShowsTheLobbyAndSendsTheUsersActions)
{
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer web(18651, {"--udp-host", "127.0.5.2"});
    FakeGameServer server("127.0.5.1");
    server.answerPings(true);
    ClientRunDirectory run;
    // The client's sound goes to a WAV file: the countdown's ticks are heard there.
    const std::string recording = soundRecordingIn(run);
    auto client = launchDemoRecordingSound(display, run, server.address(), web.webUrl());
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();

    // Placed in a lobby: the members, the rules and the arena, and two chat lines.
    server.sendToClient(std::move(wire::message(wire::JoinLobby).string(LobbyId)));
    wire::Writer roster = wire::message(wire::Roster);
    roster.string(LobbyId)
        .u16(3)
        .string("demo")
        .u16(1)
        .boolean(false)
        .string("brimble")
        .u16(200)
        .boolean(true)
        .string("quorra")
        .u16(201)
        .boolean(false);
    server.sendToClient(roster);
    wire::Writer update = lobbyUpdate();
    update.i32(wire::KeyPhase).u32(static_cast<std::uint32_t>(wire::MatchPhase::Lobby));
    update.i32(wire::KeyGameMode).u32(wire::GameModeTreasury).i32(wire::KeyQueueType).u32(wire::QueueCasual);
    update.i32(wire::KeyPowerups).u16(3).u32(wire::PowerupBoost).u32(wire::PowerupCloak).u32(11);
    update.i32(wire::KeyGrid).u8(8).u8(8);
    for (int cell = 0; cell < 64; ++cell)
        update.u8(cell % 9 == 0 ? 1 : 0); // a diagonal of walls
    update.u8(0);
    server.sendToClient(update);
    server.sendToClient(chat("$server", "Welcome to Forge-1"));
    server.sendToClient(chat("brimble", "good luck"));
    ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 30s));

    // The screen asks for the roster itself (the menu's timer ran out long ago), then every 60 s.
    const auto rosterRequest = server.waitForMessage(wire::Roster, 30s);
    ASSERT_TRUE(rosterRequest);
    EXPECT_EQ(sentText(*rosterRequest), "CURRENT");

    const std::string lobbyShot = std::string(RZ_BUILD_DIR) + "/tests/lobby_screen.png";
    const auto lobby = screenUntil(display, lobbyShot, [](const sf::Image& image) {
        // The server's chat label in cyan, the wall cells of the miniature in red, and the colour fades done
        // (frames are slow on a software display): brimble's ready indicator amber.
        return countNear(image, {990, 370, 880, 560}, sf::Color(0, 255, 255), 30) > 20
            && countNear(image, {466, 156, 448, 448}, sf::Color(180, 0, 0), 60) > 200
            && closeColour(image.getPixel(385, 140 + 112 + 50), sf::Color(255, 200, 0), 40);
    });
    ASSERT_TRUE(lobby);
    // Filled cards carry their member's rank colour at the band's near end; empty ones have faded to black.
    const sf::Color demoBand = lobby->getPixel(70, 140 + 88);
    const sf::Color emptyBand = lobby->getPixel(70, 140 + 4 * 112 + 88);
    EXPECT_GT(demoBand.r + demoBand.g + demoBand.b, emptyBand.r + emptyBand.g + emptyBand.b + 150)
        << describe(demoBand) << " against " << describe(emptyBand);
    // brimble is ready: the indicator bar at the card's right edge glows amber.
    EXPECT_TRUE(closeColour(lobby->getPixel(385, 140 + 112 + 50), sf::Color(255, 200, 0), 40))
        << describe(lobby->getPixel(385, 140 + 112 + 50));
    EXPECT_GT(countNear(*lobby, {990, 140, 880, 150}, sf::Color(180, 40, 40), 40), 20) << "Treasury in red";
    EXPECT_GT(countNear(*lobby, {990, 140, 880, 150}, sf::Color(100, 180, 0), 40), 20) << "< List > in green";
    EXPECT_EQ(countNear(*lobby, {450, 640, 480, 200}, sf::Color(255, 200, 0), 30), 0) << "no countdown yet";
    // The lobby flame burns over the middle of the map.
    EXPECT_GT(countNear(*lobby, {620, 200, 140, 300}, sf::Color(255, 225, 150), 45), 40);

    // Over "< List >" the powerups popup opens beside the pointer.
    display.moveMouse(1820, 262);
    const auto popup =
        screenUntil(display, std::string(RZ_BUILD_DIR) + "/tests/lobby_powerups.png", [](const sf::Image& image) {
            return countNear(image, {1600, 270, 320, 300}, sf::Color(16, 16, 16), 6) > 5000;
        });
    EXPECT_TRUE(popup);

    // Ready: the local player is not ready, so the button asks for true.
    display.moveMouse(1720, 1012);
    display.click(1);
    const auto ready = server.waitForMessage(wire::Ready, 10s);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->bytes, (std::vector<std::uint8_t>{0, 0, 0x10, 0x06, 1}));

    // The server confirms: the button now shows the lit glass whatever the pointer does, and asks for false.
    server.sendToClient(std::move(wire::message(wire::Ready).string(LobbyId).u8(1).string("demo").boolean(true)));
    display.moveMouse(1400, 900);
    const sf::IntRect readyGlass(1575, 985, 60, 20); // beside the label
    auto brightness = [&](const sf::Image& image) {
        long sum = 0;
        for (int y = readyGlass.top; y < readyGlass.top + readyGlass.height; ++y)
            for (int x = readyGlass.left; x < readyGlass.left + readyGlass.width; ++x) {
                const sf::Color pixel = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                sum += pixel.r + pixel.g + pixel.b;
            }
        return sum;
    };
    const long dimBrightness = brightness(*lobby); // before the click: not ready, dim
    ASSERT_TRUE(screenUntil(display, std::string(RZ_BUILD_DIR) + "/tests/lobby_ready_lit.png",
                            [&](const sf::Image& image) { return brightness(image) != dimBrightness; }));
    display.moveMouse(1720, 1012);
    display.click(1);
    ASSERT_TRUE(server.waitForCount(wire::Ready, 2, 10s));
    EXPECT_EQ(server.receivedWith(wire::Ready)[1].bytes, (std::vector<std::uint8_t>{0, 0, 0x10, 0x06, 0}));

    // A click in the chat box focuses it (its outline pulses); the typed line goes out with Enter.
    display.moveMouse(1400, 600);
    display.click(1);
    ASSERT_TRUE(
        screenUntil(display, std::string(RZ_BUILD_DIR) + "/tests/lobby_chat_focus.png", [](const sf::Image& image) {
            return countNear(image, {990, 370, 880, 6}, sf::Color(70, 208, 255), 52) > 300;
        }));
    display.xdotool({"type", "--delay", "30", "hello there"});
    display.pressKey("Return");
    const auto line = server.waitForMessage(wire::Chat, 10s);
    ASSERT_TRUE(line);
    EXPECT_EQ(sentText(*line), "hello there");

    // The start countdown: "GAME STARTS IN" and its seconds in amber under the map.
    server.sendToClient(
        std::move(lobbyUpdate().i32(wire::KeyCountdownFlag).boolean(true).i32(wire::KeyTimer).u64(6000)));
    const auto countdown =
        screenUntil(display, std::string(RZ_BUILD_DIR) + "/tests/lobby_countdown.png", [](const sf::Image& image) {
            return countNear(image, {450, 640, 480, 200}, sf::Color(255, 200, 0), 30) > 50;
        });
    ASSERT_TRUE(countdown);
    // One tick per change of the shown second: the first at once (6), then about a second apart.
    std::vector<double> ticks;
    ASSERT_TRUE(eventually(
        [&] {
            ticks = soundOnsets(readRecording(recording), 2000, 0.3);
            return ticks.size() >= 3;
        },
        30s))
        << ticks.size() << " ticks";
    for (std::size_t index = 1; index < ticks.size(); ++index) {
        EXPECT_GT(ticks[index] - ticks[index - 1], 0.6);
        EXPECT_LT(ticks[index] - ticks[index - 1], 1.6);
    }

    // Escape first leaves the chat, then the lobby: one LeaveLobby.
    display.pressKey("Escape");
    display.pressKey("Escape");
    ASSERT_TRUE(server.waitForCount(wire::LeaveLobby, 1, 10s));
    ASSERT_TRUE(server.syncWithClient(10s));
    EXPECT_EQ(server.count(wire::LeaveLobby), 1);
    EXPECT_EQ(server.count(wire::Chat), 1);
    EXPECT_EQ(server.count(wire::Ready), 2);

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

} // namespace
} // namespace rz::test
