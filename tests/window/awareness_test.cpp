// What the player sees of the link and the queue, and how the client calls them back from another window: the real
// client on its own X server against a fake game server (which withholds Pongs, answers the queue and places the
// client in a lobby) and the practice web service for the login.
#include "tests/support/click_points.hpp"
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/frame_report_file.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/match_script.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/screen_checks.hpp"
#include "tests/support/sound_recording_client.hpp"
#include "tests/support/text_match.hpp"
#include "tests/support/wave_recording.hpp"

#include "app/settings_screen.hpp"

#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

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
    const CommandResult found = runCommand({"xdotool", {"search", "--name", "^rorezido$"}, "", display.environment()});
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
    useHeadlessDisplay(); // this process draws the texts it reads off the screen; first, before any socket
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
    // The rest of the sound is silenced in the background; the chime must be heard all the same. Frames slow to
    // five a second there.
    std::ofstream(run.file("settings.ini")) << "audio.mute-in-background = true\n"
                                               "display.background-frame-limit = 5\n";
    const std::string recording = soundRecordingIn(run);
    const std::string frames = run.file("frames.txt");
    auto client = launchDemoRecordingSound(display, run, server.address(), web.webUrl(), {{"RZ_FRAME_REPORT", frames}});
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
    const std::size_t secondsInFront = readFrameReport(frames).size();
    focus.focusRoot();
    ASSERT_TRUE(client->waitForOutput("Window in the background\n", 20s)) << client->standardOutput();
    // The report's next line may still hold frames from the front; the ones after it are the background's.
    const std::size_t firstBackgroundSecond = readFrameReport(frames).size() + 1;
    EXPECT_FALSE(urgencyHintSet(display));
    const std::size_t before = readRecording(recording).samples.size();
    server.sendToClient(std::move(wire::message(wire::JoinLobby).string("Aware-1")));
    ASSERT_TRUE(eventually([&] { return urgencyHintSet(display); }, 20s)) << client->standardOutput();
    Recording chime;
    ASSERT_TRUE(eventually(
        [&] {
            chime = readRecording(recording);
            return peakOf(chime.samples, before) > 2000 && chime.samples.size() > before + chime.rate;
        },
        20s))
        << client->standardOutput();
    const Recording asset = readRecording(std::string(RZ_BUILD_DIR) + "/assets/audio/sound/alert.wav");
    const double ratio = static_cast<double>(peakOf(chime.samples, before)) / peakOf(asset.samples, 0);
    std::cout << "chime peak at alerts 80 %: " << ratio << " of the file's\n";
    EXPECT_GT(ratio, 0.7);
    EXPECT_LT(ratio, 0.9);

    // Whole seconds in the background held at most the limit's five frames; in front there were more.
    ASSERT_TRUE(eventually([&] { return readFrameReport(frames).size() >= firstBackgroundSecond + 2; }, 20s));
    const std::vector<FrameSecond> report = readFrameReport(frames);
    int mostInFront = 0, mostInBackground = 0;
    for (std::size_t second = 0; second < report.size(); ++second) {
        if (second < secondsInFront)
            mostInFront = std::max(mostInFront, report[second].frames);
        else if (second >= firstBackgroundSecond)
            mostInBackground = std::max(mostInBackground, report[second].frames);
    }
    EXPECT_GT(mostInFront, 5) << readFile(frames);
    EXPECT_LE(mostInBackground, 5) << readFile(frames);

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
    const auto quality = closestText(
        *top, {1560, 40, 360, 24}, {"arial", 13, sf::Text::Bold | sf::Text::Italic, sf::Color(255, 60, 40), 60}, lines);
    ASSERT_TRUE(quality) << "no red link-quality line";
    std::cout << "link line reads \"" << quality->text << "\" (mismatch " << quality->mismatch << ")\n";
    const int loss = std::stoi(quality->text.substr(quality->text.rfind(' ') + 1));
    EXPECT_GE(loss, 38); // the Ping in flight counts as sent and not yet lost
    EXPECT_LE(loss, 55);
    EXPECT_LT(quality->mismatch, 0.3);
}

const char* const Lobby = "Aware-2";

// The chat box's rows, as the lobby screen lays them out on the test display.
struct ChatRows {
    sf::FloatRect box;
    float inputTop = 0.0f;
    // The row `fromBottom` rows above the input line (0: the newest shown line).
    sf::IntRect row(int fromBottom) const
    {
        const float top = inputTop - 24.0f * static_cast<float>(fromBottom + 1);
        return {static_cast<int>(box.left) + 8, static_cast<int>(top) - 2, static_cast<int>(box.width) - 16, 28};
    }
};

ChatRows chatRows()
{
    const LayoutScale scale = layoutScaleFor(1920, 1080);
    const LobbyLayout layout = lobbyLayout(scale.sx, scale.sy);
    return {layout.chat, layout.chat.top + layout.chat.height - 16.0f - 24.0f};
}

// A server line: its label is cyan, so the white pixels of its row are its text alone.
wire::Writer serverLine(const std::string& text)
{
    return std::move(wire::message(wire::Chat).string("$server").string(text));
}

std::vector<std::string> numberedLines(int last)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= last; ++i)
        lines.push_back("line " + std::to_string(i));
    return lines;
}

// How far a row leans to yellow: the mean of red minus blue over its pixels.
double warmth(const sf::Image& screen, sf::IntRect area)
{
    double sum = 0.0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const sf::Color pixel = screen.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            sum += pixel.r - pixel.b;
        }
    return sum / (area.width * area.height);
}

class AwareLobby : public ::testing::Test {
protected:
    // Before any socket of a test exists: the headless X server lives as long as this process and would keep
    // a copy of every descriptor open at its start.
    static void SetUpTestSuite() { useHeadlessDisplay(); }

    void SetUp() override
    {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        server.answerPings(true);
    }

    void launch()
    {
        server.forgetClient();
        server.clearReceived();
        client = launchClient(
            display,
            {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", server.address()}, {"RZ_WEB_URL", web.webUrl()}}});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();
        server.sendToClient(script::joinLobby(Lobby));
        server.sendToClient(
            script::roster(Lobby, {{"demo", 1, false}, {"brimble", 200, false}, {"quorra", 201, false}}));
        ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 30s)) << client->standardOutput();
    }

    void stop()
    {
        client->signal(SIGTERM);
        EXPECT_TRUE(client->waitForExit(30s));
    }

    // The text the chat's row shows in white, among `candidates`.
    std::optional<std::string> rowText(const sf::Image& screen, int fromBottom,
                                       const std::vector<std::string>& candidates)
    {
        const auto match =
            closestText(screen, chatRows().row(fromBottom), {"zrnic_rg", 18, 0, sf::Color::White, 40}, candidates);
        if (!match || match->mismatch > 0.25)
            return std::nullopt;
        return match->text;
    }

    // Waits for a screen whose newest shown chat row reads `text`; false at the deadline.
    bool newestRowReads(const std::string& name, const std::string& text, const std::vector<std::string>& candidates)
    {
        return screenUntil(
                   display, screenshotPath(name),
                   [&](const sf::Image& screen) { return rowText(screen, 0, candidates) == text; }, 30s)
            .has_value();
    }

    // The muted mark's red stroke in the card's top right corner.
    static int mutedMarkPixels(const sf::Image& screen, int slot)
    {
        const LayoutScale scale = layoutScaleFor(1920, 1080);
        const sf::FloatRect card = lobbyCard(lobbyLayout(scale.sx, scale.sy), slot);
        return countNear(screen, {static_cast<int>(card.left + card.width) - 60, static_cast<int>(card.top), 50, 40},
                         sf::Color(235, 50, 40), 40);
    }

    XvfbDisplay display{1920, 1080};
    PracticeServer web{WebPort + 1, {"--udp-host", "127.0.23.4"}};
    FakeGameServer server{"127.0.23.3"};
    ClientRunDirectory run;
    std::unique_ptr<ChildProcess> client;
};

TEST_F(AwareLobby, TheChatScrollsBackAndStaysThereWhileLinesArrive)
{
    launch();
    for (int i = 1; i <= 40; ++i)
        server.sendToClient(serverLine("line " + std::to_string(i)));
    const std::vector<std::string> candidates = numberedLines(45);
    ASSERT_TRUE(newestRowReads("aware_chat_end.png", "line 40", candidates)) << client->standardOutput();

    // One notch of the wheel over the chat: three lines back.
    const ChatRows rows = chatRows();
    ASSERT_TRUE(pointerShownAt(display, static_cast<int>(rows.box.left + rows.box.width / 2),
                               static_cast<int>(rows.box.top + 100), screenshotPath("aware_chat_pointer.png"), 40s));
    display.click(4);
    ASSERT_TRUE(newestRowReads("aware_chat_back.png", "line 37", candidates));

    // A new line leaves the view where it is, and the marker says there is more below.
    server.sendToClient(serverLine("line 41"));
    ASSERT_TRUE(server.syncWithClient());
    const auto marked = screenUntil(display, screenshotPath("aware_chat_marker.png"), [&](const sf::Image& screen) {
        return countNear(screen, rows.row(0), sf::Color(255, 200, 0), 30) > 40;
    });
    ASSERT_TRUE(marked) << "no new-messages marker";
    EXPECT_EQ(rowText(*marked, 0, candidates), std::optional<std::string>("line 37"));
    EXPECT_EQ(rowText(*marked, 1, candidates), std::optional<std::string>("line 36"));

    // One notch down is not yet the end; the second is, and drops the marker.
    display.click(5);
    const auto nearEnd = screenUntil(display, screenshotPath("aware_chat_near_end.png"), [&](const sf::Image& screen) {
        return rowText(screen, 0, candidates) == std::optional<std::string>("line 40");
    });
    ASSERT_TRUE(nearEnd);
    EXPECT_GT(countNear(*nearEnd, rows.row(0), sf::Color(255, 200, 0), 30), 40) << "still lines below";
    display.click(5);
    const auto end = screenUntil(display, screenshotPath("aware_chat_back_at_end.png"), [&](const sf::Image& screen) {
        return rowText(screen, 0, candidates) == std::optional<std::string>("line 41");
    });
    ASSERT_TRUE(end);
    EXPECT_LT(countNear(*end, rows.row(0), sf::Color(255, 200, 0), 30), 10);

    // With the chat focused, Page Up goes back a page and End returns.
    display.click(1);
    ASSERT_TRUE(screenUntil(display, screenshotPath("aware_chat_focus.png"), [&](const sf::Image& screen) {
        const sf::IntRect outline(static_cast<int>(rows.box.left), static_cast<int>(rows.box.top),
                                  static_cast<int>(rows.box.width), 6);
        return countNear(screen, outline, sf::Color(70, 208, 255), 52) > 300; // the focused chat's pulsing outline
    }));
    display.pressKey("Prior");
    ASSERT_TRUE(screenUntil(display, screenshotPath("aware_chat_page.png"), [&](const sf::Image& screen) {
        const auto newest = rowText(screen, 0, candidates);
        return newest && *newest != "line 41";
    }));
    display.pressKey("End");
    EXPECT_TRUE(newestRowReads("aware_chat_end_key.png", "line 41", candidates));
    stop();
}

TEST_F(AwareLobby, ARightClickMutesAPlayerAcrossARestart)
{
    launch();
    const std::vector<std::string> candidates = {"before the mute", "quorra speaks", "after the mute"};
    server.sendToClient(serverLine("before the mute"));
    ASSERT_TRUE(newestRowReads("aware_mute_before.png", "before the mute", candidates)) << client->standardOutput();
    // Quorra's line shows while she is not muted (the label is her rank colour, the text white).
    server.sendToClient(std::move(wire::message(wire::Chat).string("quorra").string("quorra speaks")));
    ASSERT_TRUE(newestRowReads("aware_mute_heard.png", "quorra speaks", candidates));

    // A right click on the local player's own card mutes nobody; on Quorra's it mutes her.
    const LayoutScale scale = layoutScaleFor(1920, 1080);
    const LobbyLayout layout = lobbyLayout(scale.sx, scale.sy);
    const ClickPoint own = centreOf(lobbyCard(layout, 0));
    const ClickPoint quorra = centreOf(lobbyCard(layout, 2));
    ASSERT_TRUE(pointerShownAt(display, own.x, own.y, screenshotPath("aware_mute_pointer.png"), 40s));
    display.click(3);
    ASSERT_TRUE(pointerShownAt(display, quorra.x, quorra.y, screenshotPath("aware_mute_pointer.png"), 40s));
    display.click(3);
    const auto muted = screenUntil(display, screenshotPath("aware_muted.png"),
                                   [&](const sf::Image& screen) { return mutedMarkPixels(screen, 2) > 15; });
    ASSERT_TRUE(muted) << "no muted mark on Quorra's card";
    EXPECT_EQ(mutedMarkPixels(*muted, 0), 0) << "the local player cannot be muted";
    // Her line is gone from the chat; the server's line before it is the newest shown.
    EXPECT_EQ(rowText(*muted, 0, candidates), std::optional<std::string>("before the mute"));
    EXPECT_NE(readFile(run.file("settings.ini")).find("chat.muted = 201\n"), std::string::npos)
        << readFile(run.file("settings.ini"));

    server.sendToClient(std::move(wire::message(wire::Chat).string("quorra").string("quorra speaks")));
    server.sendToClient(serverLine("after the mute"));
    ASSERT_TRUE(newestRowReads("aware_mute_after.png", "after the mute", candidates));
    const auto after = display.screenshot(screenshotPath("aware_mute_after.png"));
    ASSERT_TRUE(after);
    EXPECT_EQ(rowText(*after, 1, candidates), std::optional<std::string>("before the mute")) << "her line is hidden";
    stop();

    // After a restart the mute still holds; this time the lines carry their arrival time.
    std::ofstream(run.file("settings.ini"), std::ios::app) << "chat.timestamps = true\n";
    launch();
    server.sendToClient(std::move(wire::message(wire::Chat).string("quorra").string("quorra speaks")));
    server.sendToClient(serverLine("after the mute"));
    const auto restarted = screenUntil(display, screenshotPath("aware_mute_restart.png"), [&](const sf::Image& screen) {
        return mutedMarkPixels(screen, 2) > 15
            && rowText(screen, 0, candidates) == std::optional<std::string>("after the mute");
    });
    ASSERT_TRUE(restarted) << client->standardOutput();
    EXPECT_FALSE(rowText(*restarted, 1, candidates).has_value()) << "nothing above: Quorra's line is hidden";
    EXPECT_GT(countNear(*restarted, chatRows().row(0), sf::Color(170, 170, 170), 12), 20) << "the grey time stamp";

    // A line that names the local player sits on a tinted row.
    server.sendToClient(std::move(wire::message(wire::Chat).string("brimble").string("gg Demo, one more?")));
    const auto mentioned = screenUntil(display, screenshotPath("awareness.png"), [&](const sf::Image& screen) {
        return warmth(screen, chatRows().row(0)) > warmth(screen, chatRows().row(1)) + 25;
    });
    EXPECT_TRUE(mentioned) << "the mention is not highlighted";

    // The settings screen lists her with an "Unmute", which lifts the mute.
    const sf::FloatRect settingsButton = settingsButtonArea(1920.0f);
    ASSERT_TRUE(pointerShownAt(display, static_cast<int>(settingsButton.left + settingsButton.width / 2),
                               static_cast<int>(settingsButton.top + settingsButton.height / 2),
                               screenshotPath("aware_mute_pointer.png"), 40s));
    display.click(1);
    const SettingsLayout settings = settingsLayout(1920.0f, 1080.0f, scale.sx, scale.sy);
    const sf::FloatRect panel = settings.panels[1]; // the chat's rows sit under the display's
    const int unmuteX = static_cast<int>(panel.left + panel.width - 36.0f - 80.0f);
    const int unmuteY = static_cast<int>(panel.top + 80.0f + settings.rowHeight * 6 + 22.0f);
    ASSERT_TRUE(pointerShownAt(display, unmuteX, unmuteY, screenshotPath("aware_unmute.png"), 40s));
    display.click(1);
    EXPECT_TRUE(eventually(
        [&] { return readFile(run.file("settings.ini")).find("chat.muted = \n") != std::string::npos; }, 20s))
        << readFile(run.file("settings.ini"));
    stop();
}

TEST(AwareMatch, ASilentServerShowsConnectionUnstableUntilTheStreamResumes)
{
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer web(WebPort + 2, {"--udp-host", "127.0.23.6"});
    FakeGameServer server("127.0.23.5");
    // Pongs stop with the stream, so that nothing at all comes from the server while it is silent.
    std::atomic<bool> silent{false};
    server.setResponder([&silent](const ReceivedDatagram& datagram, FakeGameServer& self) {
        if (datagram.opcode() == wire::Ping && !silent.load())
            self.sendToClient(std::move(wire::message(wire::Pong).i32(wire::PongCheckValue)));
    });
    ClientRunDirectory run;
    auto client = launchClient(
        display,
        {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", server.address()}, {"RZ_WEB_URL", web.webUrl()}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();

    const std::string lobby = "Aware-3";
    server.sendToClient(script::joinLobby(lobby));
    server.sendToClient(script::rosterOfDemoAndBrimble(lobby));
    server.sendToClient(script::classicMatchOfDemoAndBrimble(lobby));

    // The state stream at 60 a second, on its own thread, until the test ends.
    std::atomic<bool> streaming{true};
    std::atomic<bool> done{false};
    std::thread stream([&] {
        std::uint64_t sequence = 1;
        auto next = Clock::now();
        while (!done.load()) {
            if (streaming.load()) {
                for (const wire::Writer& state : script::statesOfDemoAndBrimble(lobby, sequence))
                    server.sendToClient(state);
                ++sequence;
            }
            next += 16ms;
            std::this_thread::sleep_until(next);
        }
    });
    struct Join {
        std::thread& thread;
        std::atomic<bool>& done;
        ~Join()
        {
            done.store(true);
            thread.join();
        }
    } join{stream, done};

    const sf::IntRect notice(460, 40, 1000, 80); // the top of the arena
    const sf::Color yellow(255, 220, 0);
    ASSERT_TRUE(server.waitUntil([&] { return server.count(wire::PlayerMove) > 0; }, 30s)) << "the match never ran";
    const auto flowing = screenUntil(display, screenshotPath("aware_stream.png"), [&](const sf::Image& screen) {
        return countNear(screen, {460, 200, 1000, 600}, sf::Color(0, 0, 0), 0) < 600000; // the arena is drawn
    });
    ASSERT_TRUE(flowing);
    EXPECT_LT(countNear(*flowing, notice, yellow, 40), 20) << "no notice while the state streams in";

    silent.store(true);
    streaming.store(false);
    const auto stopped = Clock::now();
    const auto unstable = screenUntil(
        display, screenshotPath("aware_unstable.png"),
        [&](const sf::Image& screen) { return countNear(screen, notice, yellow, 40) > 150; }, 4s);
    const auto silence = Clock::now() - stopped;
    streaming.store(true);
    silent.store(false);
    ASSERT_TRUE(unstable) << "no CONNECTION UNSTABLE within 4 s of silence";
    EXPECT_GT(silence, 500ms);

    EXPECT_TRUE(screenUntil(
        display, screenshotPath("aware_stable_again.png"),
        [&](const sf::Image& screen) { return countNear(screen, notice, yellow, 40) < 20; }, 20s))
        << "the notice stays after the stream resumed";
    EXPECT_TRUE(client->running()) << "loss of contact is still five seconds away";
    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

} // namespace
} // namespace rz::test
