// The real client against a web service that stalls, refuses or fails: the frames, the answers to the game
// server and the screens never wait on it; what the service sends shows when it lands.
#include "tests/support/frame_report_file.hpp"
#include "tests/support/client_screen_fixture.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/fake_web_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

namespace rz::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int StallMilliseconds = 8000;
const char* const Profiles = "/./php/endpoints/userpublicdata.php";
const char* const LobbyId = "L1";

// Chart 1's Gearlet arc just right of 12 o'clock, in blue.
bool chartsShown(const sf::Image& shot)
{
    const sf::Color arc = shot.getPixel(975, 540 - 214);
    return arc.b > 120 && arc.r < 60;
}

// The spinner's ring (radii 66 to 85 around the centre) in its saturated team colours; nothing of the charts
// reaches this square, which stays inside their inner radius.
int spinnerPixels(const sf::Image& shot)
{
    int count = 0;
    for (unsigned y = 470; y < 610; ++y)
        for (unsigned x = 890; x < 1030; ++x) {
            const sf::Color c = shot.getPixel(x, y);
            const int high = std::max({c.r, c.g, c.b});
            const int low = std::min({c.r, c.g, c.b});
            count += high - low > 120 ? 1 : 0;
        }
    return count;
}

// "Statistics unavailable" in white across the middle of the screen.
bool unavailableShown(const sf::Image& shot)
{
    return countNear(shot, {660, 490, 600, 80}, sf::Color(255, 255, 255), 20) > 300 && spinnerPixels(shot) == 0;
}

std::string pngOf(sf::Color colour, const std::string& path)
{
    sf::Image image;
    image.create(16, 16, colour);
    image.saveToFile(path);
    return readFile(path);
}

wire::Writer rosterOf(const std::vector<std::pair<std::string, std::uint16_t>>& members)
{
    wire::Writer roster = wire::message(wire::Roster);
    roster.string(LobbyId).u16(static_cast<std::uint16_t>(members.size()));
    for (const auto& [name, id] : members)
        roster.string(name).u16(id).boolean(false);
    return roster;
}

// Pings from the game server while the client looks names up: each Pong's delay.
std::vector<Clock::duration> pingDelays(FakeGameServer& server, int count)
{
    std::vector<Clock::duration> delays;
    for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(150ms);
        const std::size_t from = server.received().size();
        const Clock::time_point sent = Clock::now();
        if (!server.sendToClient(wire::message(wire::Ping)))
            break;
        const auto pong = server.waitForMessage(wire::Pong, 2s, from);
        delays.push_back(pong ? pong->arrival - sent : Clock::duration(2s));
    }
    return delays;
}

// Within 100 ms each; a moment's descheduling on two shared cores may stretch one, never past a second.
void expectPromptPongs(const std::vector<Clock::duration>& delays)
{
    ASSERT_FALSE(delays.empty());
    int prompt = 0;
    for (const Clock::duration& delay : delays) {
        prompt += delay < 100ms ? 1 : 0;
        EXPECT_LT(delay, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(delay).count() << " ms";
    }
    EXPECT_GE(prompt, static_cast<int>(delays.size()) - 1) << "pongs within 100 ms";
}

class WebStall : public ClientScreenFixture {
protected:
    void launch(FakeWebService& web, FakeGameServer& server, const std::string& frameReport = std::string())
    {
        std::map<std::string, std::string> environment = {
            {"RZ_SERVER_HOST", server.address()}, {"RZ_WEB_URL", web.webUrl()}, {"ALSOFT_DRIVERS", "null"}};
        if (!frameReport.empty())
            environment["RZ_FRAME_REPORT"] = frameReport;
        client = launchClient(display, {run.path(), {"-token", "demo"}, environment});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();
    }

    // SIGTERM with web calls in flight: the client ends at once, with status 0.
    void expectPromptExit()
    {
        const Clock::time_point asked = Clock::now();
        client->signal(SIGTERM);
        const std::optional<int> status = client->waitForExit(20s);
        ASSERT_TRUE(status) << "still running after SIGTERM";
        EXPECT_EQ(*status, 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        std::cout << "exit took " << took.count() << " ms with web calls in flight\n";
        EXPECT_LT(took, 3s); // one second on a quiet machine; the calls in flight are ended, not waited for
    }

    std::unique_ptr<ChildProcess> client;
};

TEST_F(WebStall, AStalledServiceHoldsNoFrameNoPongAndNoScreen)
{
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    FakeWebService web;
    web.setAnswer("/./php/endpoints/stest.php", 200, "id=1\nuser=demo\ndisp=Demo Pilot\nrank=27\n");
    const std::string magenta = pngOf(sf::Color(255, 0, 255), run.file("alice.png"));
    const std::string grey = pngOf(sf::Color(90, 90, 90), run.file("default.png"));
    web.setResponder([&](const FakeWebService::Request& request) -> std::optional<FakeWebService::Reply> {
        if (request.target == Profiles) {
            const std::string name = FakeWebService::formFields(request.body).back().second;
            if (name == "alice")
                return FakeWebService::Reply{200, "id=7\nuser=alice\ndisp=Alice\nrank=3\n", StallMilliseconds};
            if (name == "demo")
                return FakeWebService::Reply{200, "id=1\nuser=demo\ndisp=Demo Pilot\nrank=27\n", StallMilliseconds};
            return FakeWebService::Reply{200, "", StallMilliseconds};
        }
        if (request.target == "/./php/endpoints/rankdata.php")
            return FakeWebService::Reply{200, "#00ff00", StallMilliseconds};
        if (request.target == "/./php/endpoints/gearstats.php")
            return FakeWebService::Reply{200, "global:3:1:2:0:5:6:7:8", StallMilliseconds};
        if (request.target.rfind("/img/avatars/", 0) == 0)
            return FakeWebService::Reply{200, request.target == "/img/avatars/7" ? magenta : grey, StallMilliseconds};
        return std::nullopt;
    });
    FakeGameServer server("127.0.11.1");
    server.answerPings(true);
    const std::string frames = run.file("frames.txt");
    launch(web, server, frames);
    ASSERT_TRUE(client->waitForOutput("Logged in as Orvane user demo (Demo Pilot)\n", 5s));

    // Stats opens at once with the spinner, then the charts once the statistics land.
    clickAt(statsButton().x, statsButton().y);
    ASSERT_TRUE(screenUntil(
        "stall_stats_loading.png",
        [](const sf::Image& shot) { return spinnerPixels(shot) > 500 && !chartsShown(shot); }, 6s))
        << "no loading indicator while the statistics stall";
    ASSERT_TRUE(screenUntil("stall_stats_charts.png", chartsShown, 30s));
    display.pressKey("Escape");

    // A roster of names the client has not looked up: the pings are answered while the lookups stall.
    server.sendToClient(std::move(wire::message(wire::JoinLobby).string(LobbyId)));
    const Clock::time_point rosterSent = Clock::now();
    server.sendToClient(rosterOf({{"demo", 1}, {"alice", 7}}));
    ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 10s));
    expectPromptPongs(pingDelays(server, 6));
    EXPECT_LT(Clock::now() - rosterSent, std::chrono::milliseconds(StallMilliseconds)) << "pinged during the stall";

    // Once the service answers: alice's card takes her rank colour (green) and her picture (magenta).
    const auto landed = screenUntil(
        "stall_lobby_landed.png",
        [](const sf::Image& shot) {
            const sf::Color band = shot.getPixel(54, 140 + 112 + 50); // the card's edge, left of the picture
            return band.g > 150 && band.r < 80
                && countNear(shot, {0, 140 + 112, 420, 112}, sf::Color(255, 0, 255), 30) > 200;
        },
        40s);
    EXPECT_TRUE(landed) << "alice's colour and avatar never appeared";

    // Frames flowed all along: every second of the report presented frames, none of them held for long.
    const std::vector<FrameSecond> report = readFrameReport(frames);
    ASSERT_GT(report.size(), 10u);
    double longest = 0;
    for (std::size_t i = 2; i < report.size(); ++i) { // the first seconds load the assets
        EXPECT_GT(report[i].frames, 0) << "second " << report[i].atSeconds;
        EXPECT_GE(report[i].atSeconds - report[i - 1].atSeconds, 0.0);
        EXPECT_LT(report[i].atSeconds - report[i - 1].atSeconds, 2.0) << "a gap in the report: a frame held";
        longest = std::max(longest, report[i].longestMs);
    }
    std::cout << "longest frame during the stalls: " << longest << " ms\n";
    EXPECT_LT(longest, 1500.0) << "a stall of " << StallMilliseconds << " ms would show whole";

    // New names stall again; the client ends at once all the same.
    server.sendToClient(rosterOf({{"demo", 1}, {"alice", 7}, {"bob", 8}, {"carol", 9}}));
    ASSERT_TRUE(server.syncWithClient(5s));
    expectPromptExit();
}

TEST_F(WebStall, ARefusingOrFailingServiceLeavesDefaultsAndStatisticsUnavailable)
{
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    int closedPort = 0;
    {
        FakeWebService gone;
        closedPort = gone.port();
    }
    struct Case {
        const char* what;
        bool refuses;
        const char* gameServer;
    };
    const Case cases[] = {{"refused connections", true, "127.0.11.2"}, {"500 to every request", false, "127.0.11.3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWebService web;
        web.setResponder([](const FakeWebService::Request&) {
            return std::optional<FakeWebService::Reply>(FakeWebService::Reply{500, "id=5\nuser=error\n", 0});
        });
        FakeGameServer server(c.gameServer);
        server.answerPings(true);
        std::map<std::string, std::string> environment = {
            {"RZ_SERVER_HOST", server.address()},
            {"ALSOFT_DRIVERS", "null"},
            {"RZ_WEB_URL", c.refuses ? "http://127.0.0.1:" + std::to_string(closedPort) + "/" : web.webUrl()}};
        client = launchClient(display, {run.path(), {"-token", "demo"}, environment});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(server.waitForMessage(wire::Identify, 60s)) << client->standardOutput() << client->standardError();
        ASSERT_TRUE(client->waitForOutput("Local user\n", 5s)) << "the login fails: a guest";

        clickAt(statsButton().x, statsButton().y);
        ASSERT_TRUE(screenUntil("fail_stats.png", unavailableShown, 20s));
        display.pressKey("Escape");
        ASSERT_TRUE(screenUntil(
            "fail_menu.png", [](const sf::Image& shot) { return !unavailableShown(shot); }, 20s));

        server.sendToClient(std::move(wire::message(wire::JoinLobby).string(LobbyId)));
        server.sendToClient(rosterOf({{"demo", 1}, {"alice", 7}}));
        ASSERT_TRUE(client->waitForOutput("Attempting lobby refresh...\n", 10s));
        expectPromptPongs(pingDelays(server, 4));
        expectPromptExit();
        client.reset();
    }
}

} // namespace
} // namespace rz::test
