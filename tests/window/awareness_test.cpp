// What the player sees of the link and the queue, and how the client calls them back from another window: the real
// client on its own X server against a fake game server (which withholds Pongs, answers the queue and places the
// client in a lobby) and the practice web service for the login.
#include "tests/support/click_points.hpp"
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/screen_checks.hpp"
#include "tests/support/text_match.hpp"
#include "tests/support/wave_recording.hpp"

#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>

// Xlib last: its macros (None, Status ...) clash with other headers' names.
#include <X11/Xlib.h>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

const char* const GameServerAddress = "127.0.23.1";
const char* const WebUdpAddress = "127.0.23.2";
constexpr int WebPort = 18923;

// Moves the keyboard focus of `display` to the client's window, or away from it to the root window, the way a
// player switching windows would.
class FocusControl {
public:
    explicit FocusControl(const XvfbDisplay& display)
        : connection(XOpenDisplay(display.name().c_str()))
    {
    }
    ~FocusControl()
    {
        if (connection)
            XCloseDisplay(connection);
    }
    bool ready() const { return connection != nullptr; }
    void focus(unsigned long window)
    {
        XSetInputFocus(connection, window, RevertToPointerRoot, CurrentTime);
        XSync(connection, False);
    }
    void focusRoot() { focus(DefaultRootWindow(connection)); }

private:
    Display* connection;
};

std::optional<unsigned long> clientWindowId(const XvfbDisplay& display)
{
    const CommandResult found =
        runCommand({"xdotool", {"search", "--name", "^rorezido$"}, "", display.environment()});
    if (found.status != 0 || found.output.empty())
        return std::nullopt;
    return std::strtoul(found.output.c_str(), nullptr, 10);
}

// Right of "IN  QUEUE" in the queue band, to the band's right end.
sf::IntRect queueTimeArea()
{
    const sf::FloatRect panel = mainMenuAt(1920, 1080).listPanel;
    const int bandTop = static_cast<int>(panel.top + (panel.height - 64.0f) / 2.0f);
    const int middle = static_cast<int>(panel.left + panel.width / 2.0f);
    return {middle + 100, bandTop + 4, 160, 56};
}

bool urgencyHintSet(const XvfbDisplay& display)
{
    const CommandResult hints = runCommand({"xprop", {"-name", "rorezido", "WM_HINTS"}, "", display.environment()});
    return hints.output.find("urgency hint bit is set") != std::string::npos;
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from)
{
    int peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

TEST(Awareness, LossInQueueTimeAndACallBackFromTheBackground)
{
    useHeadlessDisplay(); // this process draws the texts it reads off the screen
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer web(WebPort, {"--udp-host", WebUdpAddress});
    FakeGameServer server(GameServerAddress);

    // Every other Ping goes unanswered (the first is answered, so that the client identifies at once); the queue
    // request is answered.
    std::atomic<int> pings{0};
    server.setResponder([&pings](const ReceivedDatagram& datagram, FakeGameServer& self) {
        if (datagram.opcode() == wire::Ping && ++pings % 2 == 1)
            self.sendToClient(std::move(wire::message(wire::Pong).i32(wire::PongCheckValue)));
        else if (datagram.opcode() == wire::QueueJoin)
            self.sendToClient(wire::message(wire::QueueJoin));
    });

    ClientRunDirectory run;
    // The rest of the sound is silenced in the background; the chime must be heard all the same.
    std::ofstream(run.file("settings.ini")) << "audio.mute-in-background = true\n";
    const std::string recording = run.file("sound.wav");
    std::ofstream(run.file("alsoft.conf")) << waveDriverConfig(recording);
    auto client = launchClient(display, {run.path(), {"-token", "demo"},
                                         {{"RZ_SERVER_HOST", server.address()}, {"RZ_WEB_URL", web.webUrl()},
                                          {"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", run.file("alsoft.conf")}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();
    ASSERT_TRUE(waitForClientWindow(display, 60s));

    // Queued: the band counts the time since the queue was joined.
    ASSERT_TRUE(pointerShownAt(display, playButton().x, playButton().y, screenshotPath("aware_pointer.png"), 40s));
    display.click(1);
    ASSERT_TRUE(server.waitForMessage(wire::QueueJoin, 10s));
    const auto queued = Clock::now();
    ASSERT_TRUE(eventually([&] { return Clock::now() - queued >= 3s; }, 10s));
    const auto shotStart = Clock::now();
    const auto band = display.screenshot(screenshotPath("aware_queue.png"));
    const auto shotEnd = Clock::now();
    ASSERT_TRUE(band);
    std::vector<std::string> times;
    for (int second = 0; second < 60; ++second)
        times.push_back("0:" + std::string(second < 10 ? "0" : "") + std::to_string(second));
    const auto read = closestText(*band, queueTimeArea(), {"acens", 26, 0, sf::Color::White, 40}, times);
    ASSERT_TRUE(read) << "no time beside IN  QUEUE";
    const int shown = std::stoi(read->text.substr(2));
    const auto seconds = [&](Clock::time_point at) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at - queued).count() / 1000.0;
    };
    std::cout << "queue band reads " << read->text << " (mismatch " << read->mismatch << ") between "
              << seconds(shotStart) << " and " << seconds(shotEnd) << " s\n";
    EXPECT_GE(shown, static_cast<int>(seconds(shotStart)) - 1);
    EXPECT_LE(shown, static_cast<int>(seconds(shotEnd)) + 1);

    // In another window, the queue places the player in a lobby: the task bar is asked to flash and the chime
    // sounds, though the rest of the sound is muted in the background.
    const auto window = clientWindowId(display);
    ASSERT_TRUE(window);
    FocusControl focus(display);
    ASSERT_TRUE(focus.ready());
    focus.focus(*window);
    ASSERT_TRUE(client->waitForOutput("Window in front\n", 20s)) << client->standardOutput();
    focus.focusRoot();
    ASSERT_TRUE(client->waitForOutput("Window in the background\n", 20s)) << client->standardOutput();
    EXPECT_FALSE(urgencyHintSet(display));
    const std::size_t before = readRecording(recording).samples.size();
    server.sendToClient(std::move(wire::message(wire::JoinLobby).string("Aware-1")));
    ASSERT_TRUE(eventually([&] { return urgencyHintSet(display); }, 20s)) << client->standardOutput();
    Recording chime;
    ASSERT_TRUE(eventually([&] {
        chime = readRecording(recording);
        return peakOf(chime.samples, before) > 2000 && chime.samples.size() > before + chime.rate;
    }, 20s)) << client->standardOutput();
    const Recording asset = readRecording(std::string(RZ_BUILD_DIR) + "/assets/audio/sound/alert.wav");
    const double ratio = static_cast<double>(peakOf(chime.samples, before)) / peakOf(asset.samples, 0);
    std::cout << "chime peak at alerts 80 %: " << ratio << " of the file's\n";
    EXPECT_GT(ratio, 0.7);
    EXPECT_LT(ratio, 0.9);

    // Back in the window: the request is withdrawn.
    focus.focus(*window);
    EXPECT_TRUE(eventually([&] { return !urgencyHintSet(display); }, 20s));

    // Link quality: with every other Pong withheld, about half the Pings are lost.
    ASSERT_TRUE(server.waitForCount(wire::Ping, 11, 40s));
    std::vector<std::string> lines;
    for (int jitter = 0; jitter <= 3; ++jitter)
        for (int loss = 30; loss <= 65; ++loss)
            lines.push_back("jitter " + std::to_string(jitter) + " ms  loss " + std::to_string(loss) + "%");
    const auto top = display.screenshot(screenshotPath("aware_link.png"));
    ASSERT_TRUE(top);
    const auto quality = closestText(*top, {1560, 40, 360, 24}, {"arial", 13, sf::Text::Bold | sf::Text::Italic,
                                                                  sf::Color(255, 60, 40), 60}, lines);
    ASSERT_TRUE(quality) << "no red link-quality line";
    std::cout << "link line reads \"" << quality->text << "\" (mismatch " << quality->mismatch << ")\n";
    const int loss = std::stoi(quality->text.substr(quality->text.rfind(' ') + 1));
    EXPECT_GE(loss, 38); // the Ping in flight counts as sent and not yet lost
    EXPECT_LE(loss, 55);
    EXPECT_LT(quality->mismatch, 0.3);
}

} // namespace
} // namespace rz::test
