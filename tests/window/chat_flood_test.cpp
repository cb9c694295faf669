// A server that floods the lobby chat: the real client, on its own X server, takes 10 000 lines a second for
// ten seconds while it shows the lobby screen. Its memory must stay put (the chat keeps a bounded history)
// and its frame loop must keep presenting frames (lines are drained in bounded batches, not all at once).
#include "tests/support/frame_report_file.hpp"
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

const char* const LobbyId = "Flood-1";
constexpr int LinesPerSecond = 10000;
constexpr int FloodSeconds = 10;
constexpr long long MaxGrowthBytes = 10LL * 1024 * 1024;
// Software rendering at 1920 x 1080 on two shared cores draws the lobby in 50 to 100 ms a frame before any
// flood; a frame three times the worst of those means the flood stalled the loop.
constexpr double MaxFrameMs = 300.0;

wire::Writer chatLine(int index)
{
    // Senders and lengths vary as a busy lobby's would; the text stays in one alphabet so the glyph cache
    // fills once during warm-up and what grows afterwards is the client's own.
    static const char* const senders[] = {"$server", "brimble", "quorra", "demo"};
    std::string text = "line " + std::to_string(index) + " ";
    text.append(static_cast<std::size_t>(index % 90), static_cast<char>('a' + index % 26));
    return std::move(wire::message(wire::Chat).string(senders[index % 4]).string(text));
}

// Sends `count` lines at `perSecond`, paced in 10 ms slices against the clock so a slow slice is made up.
int floodChat(FakeGameServer& server, int first, int count, int perSecond)
{
    const auto start = std::chrono::steady_clock::now();
    const int perSlice = perSecond / 100;
    int sent = 0;
    for (int slice = 0; sent < count; ++slice) {
        for (int i = 0; i < perSlice && sent < count; ++i, ++sent)
            if (!server.sendToClient(chatLine(first + sent)))
                return sent;
        std::this_thread::sleep_until(start + (slice + 1) * 10ms);
    }
    return sent;
}

TEST(ChatFlood, TenThousandLinesASecondLeaveMemoryFlatAndFramesFlowing)
{
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer web(18801, {"--udp-host", "127.0.8.71"});
    FakeGameServer server("127.0.8.70");
    server.answerPings(true);
    ClientRunDirectory run;
    const std::string frames = run.file("frames.txt");
    auto client = launchClient(display,
                               {run.path(),
                                {"-token", "demo"},
                                {{"RZ_SERVER_HOST", server.address()},
                                 {"RZ_WEB_URL", web.webUrl()},
                                 {"RZ_FRAME_REPORT", frames},
                                 {"ALSOFT_DRIVERS", "null"}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();

    server.sendToClient(std::move(wire::message(wire::JoinLobby).string(LobbyId)));
    wire::Writer roster = wire::message(wire::Roster);
    roster.string(LobbyId).u16(2).string("demo").u16(1).boolean(false).string("brimble").u16(200).boolean(true);
    server.sendToClient(roster);
    ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 30s));

    // Warm-up: a second of the same flood, so fonts, glyphs and the chat's history reach their working size.
    ASSERT_EQ(floodChat(server, 0, LinesPerSecond, LinesPerSecond), LinesPerSecond);
    ASSERT_TRUE(server.syncWithClient(10s));
    ASSERT_TRUE(waitUntil([&] { return readFrameReport(frames).size() >= 3; }, 30s)) << "no frame report";
    const auto before = residentBytes(client->pid());
    ASSERT_TRUE(before);
    const std::size_t secondsBefore = readFrameReport(frames).size();

    long long peak = *before;
    std::atomic<bool> flooding{true};
    std::thread sampler([&] {
        while (flooding) {
            if (const auto now = residentBytes(client->pid()))
                peak = std::max(peak, *now);
            std::this_thread::sleep_for(100ms);
        }
    });
    const int sent = floodChat(server, LinesPerSecond, LinesPerSecond * FloodSeconds, LinesPerSecond);
    flooding = false;
    sampler.join();
    EXPECT_EQ(sent, LinesPerSecond * FloodSeconds);

    // The packet thread caught up (a Ping after the flood is answered) and the client is still there.
    ASSERT_TRUE(server.syncWithClient(10s));
    ASSERT_TRUE(client->running()) << client->standardError();
    const auto after = residentBytes(client->pid());
    ASSERT_TRUE(after);
    EXPECT_LT(peak - *before, MaxGrowthBytes) << "peak " << peak << " bytes against " << *before << " before";
    EXPECT_LT(*after - *before, MaxGrowthBytes) << *after << " bytes after against " << *before << " before";

    // Every second of the flood presented frames, none of them long.
    ASSERT_TRUE(waitUntil([&] { return readFrameReport(frames).size() >= secondsBefore + FloodSeconds; }, 30s));
    const std::vector<FrameSecond> report = readFrameReport(frames);
    double longest = 0;
    std::ostringstream seconds;
    for (std::size_t index = 0; index < report.size(); ++index) {
        seconds << report[index].atSeconds << " s: " << report[index].frames << " frames, longest "
                << report[index].longestMs << " ms" << (index >= secondsBefore ? " (flood)\n" : "\n");
        if (index < secondsBefore || index >= secondsBefore + FloodSeconds)
            continue;
        EXPECT_GT(report[index].frames, 0) << "second " << report[index].atSeconds;
        longest = std::max(longest, report[index].longestMs);
    }
    EXPECT_LT(longest, MaxFrameMs) << "longest frame during the flood; each second:\n" << seconds.str();
    std::cout << "chat flood: resident " << *before / 1024 << " kB before, peak " << peak / 1024 << " kB, "
              << *after / 1024 << " kB after; longest frame " << longest << " ms\n";

    client->signal(SIGTERM);
    EXPECT_TRUE(client->waitForExit(30s));
}

} // namespace
} // namespace rz::test
