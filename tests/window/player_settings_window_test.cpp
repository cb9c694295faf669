// The player's settings.ini in the real client on its own X server: rebound movement keys, the audio mix and the
// frame limit in a scripted match; the settings screen clicked through; a garbage file; F12 screenshots and the
// window's icon.
#include "tests/support/frame_report_file.hpp"
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/match_script.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/screen_checks.hpp"
#include "tests/support/sound_recording_client.hpp"
#include "tests/support/wave_recording.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace rz::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* Lobby = "Anvil";
constexpr const char* GameServerAddress = "127.0.17.1";
constexpr const char* WebUdpAddress = "127.0.17.2";
constexpr const char* NobodyAddress = "127.0.17.3"; // no server answers there
constexpr int WebPort = 18917;

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int peak = 0;
    for (std::size_t index = from; index < std::min(to, samples.size()); ++index)
        peak = std::max(peak, std::abs(static_cast<int>(samples[index])));
    return peak;
}

// The mean colour of the 9 x 9 square around (x, y).
sf::Color meanAround(const sf::Image& image, unsigned x, unsigned y)
{
    int r = 0, g = 0, b = 0;
    for (unsigned dy = 0; dy < 9; ++dy)
        for (unsigned dx = 0; dx < 9; ++dx) {
            const sf::Color c = image.getPixel(x + dx - 4, y + dy - 4);
            r += c.r;
            g += c.g;
            b += c.b;
        }
    return sf::Color(static_cast<sf::Uint8>(r / 81), static_cast<sf::Uint8>(g / 81), static_cast<sf::Uint8>(b / 81));
}

// The settings screen: its three panel headers run from the same accent colour (whatever the user's rank) at the
// left into black at the right.
bool threePanelHeaders(const sf::Image& image)
{
    const sf::Color accent = meanAround(image, 70, 105);
    const unsigned lefts[] = {70, 693, 1316};
    for (const unsigned left : lefts) {
        const sf::Color start = meanAround(image, left, 105);
        const sf::Color end = meanAround(image, left + 533, 105);
        if (!closeColour(start, accent, 30) || brightness(end) > 90 || brightness(start) < brightness(end) + 120)
            return false;
    }
    return true;
}

TEST(PlayerSettingsWindow, BoundKeysTheMixAndTheFrameLimitApplyInAMatch)
{
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer web(WebPort, {"--udp-host", WebUdpAddress});
    FakeGameServer server(GameServerAddress);
    server.answerPings(true);
    ClientRunDirectory run;
    writeText(run.file("settings.ini"),
              "controls.up = I\naudio.music = 0\naudio.master = 50\ndisplay.frame-limit = 15\n");
    const std::string recording = soundRecordingIn(run);
    auto client = launchDemoRecordingSound(display, run, GameServerAddress, web.webUrl(),
                                           {{"RZ_FRAME_REPORT", run.file("frames.txt")}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();

    // In the lobby the top bar offers the settings too.
    server.sendToClient(script::joinLobby(Lobby));
    server.sendToClient(script::rosterOfDemoAndBrimble(Lobby));
    ASSERT_TRUE(pointerShownAt(display, 1640, 25, screenshotPath("settings_lobby_pointer.png"), 40s));
    display.click(1);
    ASSERT_TRUE(screenUntil(display, screenshotPath("settings_from_lobby.png"), threePanelHeaders, 40s))
        << client->standardOutput();

    // The countdown takes the player back to the lobby, whose ticks sound through the master volume of 50.
    server.sendToClient(std::move(wire::message(wire::MatchUpdate)
                                      .string(Lobby)
                                      .i32(wire::KeyCountdownFlag)
                                      .boolean(true)
                                      .i32(wire::KeyTimer)
                                      .u64(4000)));
    std::vector<double> ticks;
    ASSERT_TRUE(eventually(
        [&] {
            ticks = soundOnsets(readRecording(recording), 1500, 0.3);
            return ticks.size() >= 2;
        },
        30s))
        << ticks.size() << " ticks\n"
        << client->standardOutput();
    const Recording lobby = readRecording(recording);
    const Recording asset = readRecording(std::string(RZ_BUILD_DIR) + "/assets/audio/sound/tick.wav");
    const int assetPeak = peakOf(asset.samples, 0, asset.samples.size());
    ASSERT_GT(assetPeak, 10000);
    const double ratio = static_cast<double>(peakOf(lobby.samples, 0, lobby.samples.size())) / assetPeak;
    std::cout << "tick peak at master 50 %: " << ratio << " of the file's\n";
    EXPECT_GT(ratio, 0.42) << "the tick at master 50 %";
    EXPECT_LT(ratio, 0.58) << "the tick at master 50 %";

    // The match: its music plays at volume 0 (the recording stays silent) and the rebound key steers.
    server.sendToClient(script::classicMatchOfDemoAndBrimble(Lobby));
    for (const wire::Writer& state : script::statesOfDemoAndBrimble(Lobby, 1))
        server.sendToClient(state);
    ASSERT_TRUE(server.syncWithClient(10s));
    ASSERT_TRUE(server.waitUntil([&] { return server.count(wire::PlayerMove) > 0; }, 20s)) << "the match never ran";
    const std::size_t matchStart = readRecording(recording).samples.size();
    ASSERT_TRUE(eventually([&] { return readRecording(recording).samples.size() > matchStart + 44100 * 2; }, 20s));
    const Recording match = readRecording(recording);
    // From half a second in: a tick that was sounding when the phase changed has ended by then.
    EXPECT_LT(peakOf(match.samples, matchStart + 22050, match.samples.size()), 40) << "the music is heard";

    ASSERT_TRUE(display.xdotool({"keydown", "i"}));
    const bool steered = server.waitUntil([&] { return movesCarrying(server.received(), 0, -100) > 0; }, 10s);
    display.xdotool({"keyup", "i"});
    ASSERT_TRUE(steered) << "holding I does not steer up";
    ASSERT_TRUE(display.xdotool({"keydown", "w"}));
    server.clearReceived();
    server.waitUntil([] { return false; }, 1500ms);
    display.xdotool({"keyup", "w"});
    EXPECT_GT(server.count(wire::PlayerMove), 50) << "moves go on";
    EXPECT_EQ(movesCarrying(server.received(), 0, -100), 0) << "W no longer steers";

    // Every whole second of the run held at most 15 frames.
    std::vector<int> frames;
    for (const FrameSecond& second : readFrameReport(run.file("frames.txt")))
        frames.push_back(second.frames);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_LE(*std::max_element(frames.begin(), frames.end()), 15) << readFile(run.file("frames.txt"));

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

class PlayerSettingsScreen : public ::testing::Test {
protected:
    void launch()
    {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        client = launchClient(
            display,
            {run.path(),
             {},
             {{"RZ_SERVER_HOST", NobodyAddress}, {"RZ_WEB_URL", std::string("http://") + NobodyAddress + ":1/"}}});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(waitForClientWindow(display, 60s)) << client->standardOutput();
    }

    void clickAt(int x, int y)
    {
        ASSERT_TRUE(pointerShownAt(display, x, y, screenshotPath("settings_pointer.png"), 40s))
            << "the pointer never reached " << x << ", " << y;
        display.click(1);
    }

    std::string settingsFile() const { return readFile(run.file("settings.ini")); }

    XvfbDisplay display{1920, 1080};
    ClientRunDirectory run;
    std::unique_ptr<ChildProcess> client;
};

TEST_F(PlayerSettingsScreen, ClickedChangesAreSavedBesideTheFilesOwnNotesAndApplyAtOnce)
{
    writeText(run.file("settings.ini"), "# tuned by hand\nfuture.option = {keep = me}\naudio.effects = 80\n");
    launch();
    clickAt(1640, 25); // "Settings" in the top bar
    const auto shown = screenUntil(display, screenshotPath("settings.png"), threePanelHeaders, 40s);
    ASSERT_TRUE(shown) << client->standardOutput();

    // Mute in background: Off becomes On, and the file keeps its comment and its unknown key.
    clickAt(515, 422);
    ASSERT_TRUE(
        waitUntil([&] { return settingsFile().find("audio.mute-in-background = true\n") != std::string::npos; }, 20s))
        << settingsFile();
    const std::string saved = settingsFile();
    EXPECT_EQ(saved.rfind("# tuned by hand\nfuture.option = {keep = me}\naudio.effects = 80\n", 0), 0u) << saved;

    // Up becomes K; K for Left is refused (it steers up already) and Escape cancels that binding. A key row is
    // clicked, then the key pressed once the row waits for it (lit).
    auto waitingForKey = [&](int rowY) {
        return screenUntil(
                   display, screenshotPath("settings_binding.png"),
                   [rowY](const sf::Image& image) {
                       const sf::Color glass = meanAround(image, 1628, static_cast<unsigned>(rowY));
                       return glass.b > glass.r + 30;
                   },
                   20s)
            .has_value();
    };
    clickAt(1722, 182);
    ASSERT_TRUE(waitingForKey(182));
    display.pressKey("k");
    ASSERT_TRUE(waitUntil([&] { return settingsFile().find("controls.up = K\n") != std::string::npos; }, 20s))
        << settingsFile();
    clickAt(1722, 262);
    ASSERT_TRUE(waitingForKey(262));
    display.pressKey("k");
    const auto refused = screenUntil(
        display, screenshotPath("settings_refused.png"),
        [](const sf::Image& image) {
            return countNear(image, {1320, 640, 520, 80}, sf::Color(255, 200, 0), 30) > 100; // the amber message
        },
        20s);
    EXPECT_TRUE(refused) << "no message for a key bound twice";
    display.pressKey("Escape");
    EXPECT_NE(settingsFile().find("controls.left = A\n"), std::string::npos) << settingsFile();

    // Windowed: the window is made again at the remembered 1280 x 720, and cannot be made smaller than 800 x 600.
    clickAt(1100, 182);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto geometry = display.windowGeometry("rorezido");
            return geometry && geometry->width == 1280 && geometry->height == 720;
        },
        30s));
    EXPECT_NE(settingsFile().find("display.mode = windowed\n"), std::string::npos) << settingsFile();
    ASSERT_TRUE(display.xdotool({"search", "--name", "^rorezido$", "windowsize", "500", "400"}));
    ASSERT_TRUE(
        waitUntil([&] { return settingsFile().find("display.window-size = 800 x 600\n") != std::string::npos; }, 30s))
        << settingsFile();
    const auto smallest = display.windowGeometry("rorezido");
    ASSERT_TRUE(smallest);
    EXPECT_EQ(smallest->width, 800u);
    EXPECT_EQ(smallest->height, 600u);

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
    // The next start reads what was saved: windowed at 800 x 600.
    launch();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto geometry = display.windowGeometry("rorezido");
            return geometry && geometry->width == 800 && geometry->height == 600;
        },
        30s));
    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

TEST_F(PlayerSettingsScreen, AGarbageFileIsSetAsideAndF12SavesTheScreenFromAWindowWithTheIcon)
{
    const std::string garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR audio.master = 5\n", 33);
    writeText(run.file("settings.ini"), garbage);
    launch();
    EXPECT_TRUE(client->waitForOutput(
        "settings.ini is not a text file: renamed to settings.ini.bad, using the default settings\n", 10s));
    EXPECT_EQ(readFile(run.file("settings.ini.bad")), garbage);
    EXPECT_FALSE(fs::exists(run.file("settings.ini")));

    // The task bar's icon property (set right after the window is mapped): 64 x 64 pixels.
    CommandResult icon;
    EXPECT_TRUE(waitUntil(
        [&] {
            icon = runCommand({"xprop", {"-name", "rorezido", "_NET_WM_ICON"}, "", display.environment()});
            return icon.output.find("Icon (64 x 64)") != std::string::npos;
        },
        10s, 200ms))
        << icon.output.substr(0, 200);

    ASSERT_TRUE(pointerShownAt(display, 960, 600, screenshotPath("settings_f12_pointer.png"), 40s));
    display.pressKey("F12");
    display.pressKey("F12");
    ASSERT_TRUE(client->waitForOutput("Screenshot saved: screenshots/rorezido-", 30s)) << client->standardOutput();
    ASSERT_TRUE(waitUntil(
        [&] {
            int shots = 0;
            for (const auto& entry : fs::directory_iterator(run.file("screenshots")))
                shots += entry.path().extension() == ".png";
            return shots == 2;
        },
        30s));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.file("screenshots")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b; // the plain name before its "-2"
    });
    for (const std::string& name : names) {
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(run.file("screenshots/" + name))) << name;
        EXPECT_EQ(image.getSize(), sf::Vector2u(1920, 1080)) << name;
        EXPECT_EQ(image.getPixel(1915, 10), sf::Color::Black) << "the top bar's dark end";
    }
    // rorezido-YYYYMMDD-HHMMSS.png; a second shot within the same second adds "-2".
    ASSERT_EQ(names[0].size(), std::string("rorezido-20261213-070102.png").size()) << names[0];
    if (names[1].compare(0, 24, names[0], 0, 24) == 0) {
        EXPECT_EQ(names[1], names[0].substr(0, 24) + "-2.png");
    }
    const auto notice = screenUntil(
        display, screenshotPath("settings_f12_notice.png"),
        [](const sf::Image& image) {
            return countNear(image, {30, 1020, 220, 40}, sf::Color::White, 20) > 150; // "Screenshot saved"
        },
        10s);
    EXPECT_TRUE(notice) << "no notice in the bottom left corner";

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

} // namespace
} // namespace rz::test
