// The game server's socket loop under a datagram flood from fifty sockets: it keeps answering a
// player's pings and keeps the player's seat. In process, through real UDP sockets on 127.0.8.x.
#include "server/udp_game_server.hpp"
#include "tests/server/logic_harness.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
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
        wire::queueJoinRequest(768).bytes(),
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3},
        {0, 0},
        UdpTestClient::Bytes(server::MaxDatagramBytes + 200, 0x10),
    };
}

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

    std::vector<std::unique_ptr<UdpTestClient>> flooders;
    for (int i = 0; i < FloodSockets; ++i)
        flooders.push_back(std::make_unique<UdpTestClient>(Address, wire::ServerPort,
            "127.0.8." + std::to_string(10 + i)));
    // Half of them identify (as guests or other accounts, never the player's), so the flood comes from
    // clients the server knows as well as from strangers.
    for (int i = 0; i < FloodSockets; i += 2)
        flooders[i]->send(wire::identifyMessage(i % 4 == 0 ? "" : "demo" + std::to_string(2 + i % 5)));

    std::atomic<bool> flooding{true};
    std::atomic<long> sent{0};
    std::thread flood([&] {
        const std::vector<UdpTestClient::Bytes> messages = floodMessages();
        // Rounds of one datagram per socket, FloodRoundsPerSecond of them a second.
        auto next = std::chrono::steady_clock::now();
        for (std::size_t round = 0; flooding.load(); ++round) {
            for (int i = 0; i < FloodSockets; ++i)
                flooders[i]->sendBytes(messages[(round + i) % messages.size()]);
            sent += FloodSockets;
            next += std::chrono::microseconds(1000000 / FloodRoundsPerSecond);
            std::this_thread::sleep_until(next);
        }
    });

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
    flooding.store(false);
    flood.join();

    const auto seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("flood: %ld datagrams in %.1f s, %d of %d pings answered, longest silence %lld ms\n", sent.load(),
        seconds, answered, Pings,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longestSilence).count()));
    EXPECT_GT(sent.load(), 15000) << "the flood ran";
    EXPECT_GE(answered, Pings / 2);
    // Well inside the client's two-second ping interval, let alone its five seconds of patience.
    EXPECT_LT(longestSilence, 1500ms);
    player.send(wire::rosterRequest());
    const auto roster = player.waitFor(wire::Roster, 2s);
    ASSERT_TRUE(roster);
    const auto body = readRoster(*roster);
    ASSERT_TRUE(body);
    EXPECT_TRUE(std::any_of(body->entries.begin(), body->entries.end(),
        [](const wire::RosterEntry& entry) { return entry.name == "demo"; }))
        << "the player kept the seat";
}

} // namespace
} // namespace rz::test
