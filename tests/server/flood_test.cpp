// The game server's socket loop under a datagram flood from fifty sockets: it keeps answering a
// player's pings, keeps the player's seat, and keeps a running match's 60 Hz state flowing. In process,
// through real UDP sockets on 127.0.8.x.
#include "server/udp_game_server.hpp"
#include "tests/server/match_harness.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace rz::test {
namespace {

using namespace std::chrono_literals;
constexpr const char* Address = "127.0.8.4";
constexpr int FloodSockets = 50;
// Ten thousand datagrams a second in all, two hundred from each socket (a client sends a few a second):
// enough to keep the server thread busy, even more so under a sanitizer on a shared core.
constexpr int FloodRoundsPerSecond = 200;

// What a flooder sends, round after round: requests the server answers, requests it must refuse, and junk.
std::vector<UdpTestClient::Bytes> floodMessages()
{
    return {
        wire::pingMessage().bytes(),
        wire::lobbyListRequest().bytes(),
        wire::joinLobbyRequest("Ember Court").bytes(),
        wire::chatMessage("flood flood flood").bytes(),
        wire::rosterRequest().bytes(),
        wire::readyRequest(true).bytes(),
        wire::queueJoinRequest(wire::QueueCasual).bytes(),
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},
        {0, 0},
        UdpTestClient::Bytes(server::MaxDatagramBytes + 200, 0x10),
    };
}

// Fifty sockets on 127.0.8.10 to .59, half of them identified (as guests or other accounts, never the
// player's), so the flood comes from clients the server knows as well as from strangers; each sends
// FloodRoundsPerSecond datagrams a second from its own thread's rounds until stopped.
class Flood {
public:
    Flood(const std::string& address, std::uint16_t port)
    {
        for (int i = 0; i < FloodSockets; ++i)
            flooders.push_back(std::make_unique<UdpTestClient>(address, port, "127.0.8." + std::to_string(10 + i)));
        for (int i = 0; i < FloodSockets; i += 2)
            flooders[i]->send(wire::identifyMessage(i % 4 == 0 ? "" : "demo" + std::to_string(2 + i % 5)));
        thread = std::thread([this] { run(); });
    }
    ~Flood() { stop(); }

    long stop() // the datagrams sent
    {
        flooding = false;
        if (thread.joinable())
            thread.join();
        return sent;
    }

private:
    void run()
    {
        const std::vector<UdpTestClient::Bytes> messages = floodMessages();
        auto next = std::chrono::steady_clock::now();
        for (std::size_t round = 0; flooding.load(); ++round) {
            for (int i = 0; i < FloodSockets; ++i)
                flooders[i]->sendBytes(messages[(round + i) % messages.size()]);
            sent += FloodSockets;
            next += std::chrono::microseconds(1000000 / FloodRoundsPerSecond);
            std::this_thread::sleep_until(next);
        }
    }

    std::vector<std::unique_ptr<UdpTestClient>> flooders;
    std::atomic<bool> flooding{true};
    std::atomic<long> sent{0};
    std::thread thread;
};

TEST(ServerFlood, FiftyFloodingSocketsLeaveAPlayerAnsweredAndSeated)
{
    MemoryAccounts accounts;
    server::GameServer server(accounts, quietSettings(), Address);
    ASSERT_TRUE(server.start());

    UdpTestClient player(Address);
    player.send(wire::identifyMessage("demo"));
    ASSERT_TRUE(player.waitFor(wire::PlayerStats, 2s));
    player.send(wire::joinLobbyRequest("Ember Court"));
    ASSERT_TRUE(player.waitFor(wire::JoinLobby, 2s));

    Flood flood(Address, wire::ServerPort);

    // Pings through the flood, ten a second. A datagram the kernel drops while the server is behind is lost,
    // as on any UDP path; what counts is that the player is never left unanswered for long (a client
    // gives up after five seconds of silence).
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    Clock::time_point lastAnswer = began;
    Clock::duration longestSilence{};
    int answered = 0;
    constexpr int Pings = 30;
    for (int i = 0; i < Pings; ++i) {
        std::this_thread::sleep_for(100ms);
        player.send(wire::pingMessage());
        if (player.waitFor(wire::Pong, 300ms)) {
            ++answered;
            longestSilence = std::max(longestSilence, Clock::now() - lastAnswer);
            lastAnswer = Clock::now();
        }
    }
    longestSilence = std::max(longestSilence, Clock::now() - lastAnswer);
    const long sent = flood.stop();

    const auto seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("flood: %ld datagrams in %.1f s, %d of %d pings answered, longest silence %lld ms\n", sent, seconds,
                answered, Pings,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longestSilence).count()));
    EXPECT_GT(sent, 15000) << "the flood ran";
    EXPECT_GE(answered, Pings / 2);
    // Well inside the client's two-second ping interval, let alone its five seconds of patience.
    EXPECT_LT(longestSilence, 1500ms);
    player.send(wire::rosterRequest());
    const auto roster = player.waitFor(wire::Roster, 2s);
    ASSERT_TRUE(roster);
    const auto body = readRoster(*roster);
    ASSERT_TRUE(body);
    EXPECT_TRUE(std::any_of(body->entries.begin(), body->entries.end(), [](const wire::RosterEntry& entry) {
        return entry.name == "demo";
    })) << "the player kept the seat";
}

// A match in progress while the flood runs: the lobby's member keeps receiving its own player's state every
// tick (PlayerMove with a rising sequence), at 60 a second, without gaps a player would see as a freeze.
TEST(ServerFlood, AMatchKeepsItsSixtyHertzStateThroughTheFlood)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rz-flood-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string directory = pattern;
    {
        server::Database database(directory + "/practice.sqlite");
        server::GameSettings settings = server::GameSettings::make(true, 3); // an 18-second round
        settings.botChatMeanIntervalMs = 0;
        settings.roundReadyWaitMs = 400; // the round starts without a second ready
        server::GameServer server(database, settings, "127.0.8.5", 0);
        ASSERT_TRUE(server.start());

        UdpTestClient player("127.0.8.5", server.boundPort(), "127.0.8.6");
        player.send(wire::identifyMessage("demo"));
        ASSERT_TRUE(player.waitFor(wire::PlayerStats, 2s));
        player.send(wire::joinLobbyRequest("Cinder Hall"));
        ASSERT_TRUE(player.waitFor(wire::MatchUpdate, 2s));
        player.send(wire::readyRequest(true));
        ASSERT_TRUE(player.waitFor(wire::PlayerMove, 10s)) << "the round began";

        Flood flood("127.0.8.5", server.boundPort());
        using Clock = std::chrono::steady_clock;
        const Clock::time_point began = Clock::now();
        std::vector<std::pair<Clock::time_point, std::int32_t>> ticks; // arrival, sequence of our player's state
        while (Clock::now() - began < 3s) {
            const auto bytes = player.receive(100ms);
            if (!bytes)
                continue;
            if (const auto move = readPlayerMove(*bytes); move && move->name == "demo")
                ticks.emplace_back(Clock::now(), move->state.sequence);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        const long sent = flood.stop();

        ASSERT_GT(ticks.size(), 2u);
        Clock::duration longestGap{};
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_GT(ticks[i].second, ticks[i - 1].second) << "sequence rises";
            longestGap = std::max(longestGap, ticks[i].first - ticks[i - 1].first);
        }
        const double rate = static_cast<double>(ticks.size()) / seconds;
        const auto gapMs = std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count();
        std::printf("flood: %ld datagrams in %.1f s; the player's state %.1f times a second, longest gap %lld ms\n",
                    sent, seconds, rate, static_cast<long long>(gapMs));
        EXPECT_GT(sent, 15000) << "the flood ran";
        // A tick now and then lost with a datagram the kernel dropped is fine; a server that falls behind the
        // flood would send far fewer, or bunch them after long pauses.
        EXPECT_GT(rate, 50.0);
        EXPECT_LT(longestGap, 250ms);
    }
    std::filesystem::remove_all(directory);
}

} // namespace
} // namespace rz::test
