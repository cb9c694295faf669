// Matches in the running build/rorezido-server (--fast, --seed), through real UDP sockets: each test starts its
// own process on 127.0.9.(10+n) with HTTP port 18600+n, and a fresh seeded database.
#include "tests/server/match_harness.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

class MatchProcess : public ::testing::Test {
protected:
    // Each slot gets its own loopback address 127.0.9.(10+slot) and HTTP port 18600 + slot, so
    // tests using different slots do not share a server; --seed 5 and --fast set the server's seed
    // and its faster timings.
    void start(int slot)
    {
        address = "127.0.9." + std::to_string(10 + slot);
        process = std::make_unique<PracticeServer>(
            18600 + slot, std::vector<std::string>{"--udp-host", address, "--seed", "5", "--fast"});
        // Waits up to 5000 ms for the listening line naming this address, printing the server log
        // on failure.
        ASSERT_TRUE(process->waitForLog("Game server listening on " + address, 5000)) << process->log();
    }
    std::unique_ptr<UdpTestClient> seated(const std::string& token, const std::string& lobby)
    {
        auto client = std::make_unique<UdpTestClient>(address);
        // Identify is answered with PlayerStats; an empty lobby name leaves the client identified
        // but seated nowhere.
        client->send(wire::identifyMessage(token));
        EXPECT_TRUE(client->waitFor(wire::PlayerStats, 3s)) << token;
        if (!lobby.empty()) {
            client->send(wire::joinLobbyRequest(lobby));
            // A MatchUpdate is taken as the sign that the join took.
            EXPECT_TRUE(client->waitFor(wire::MatchUpdate, 3s)) << token;
        }
        return client;
    }
    // Ready, phase 2, ready again (as the client does after its return timer), then the round's key 2.
    void playUntilTheRoundStarts(UdpTestClient& client, std::uint64_t lengthMs)
    {
        client.send(wire::readyRequest(true));
        // The first ready starts the countdown; this waits up to 5 s for an update in the Running
        // phase.
        ASSERT_FALSE(client
                         .receiveUntil(
                             [](const Bytes& b) {
                                 const auto update = readMatchUpdate(b);
                                 return update && update->phase == wire::MatchPhase::Running;
                             },
                             5s)
                         .empty());
        client.send(wire::readyRequest(true));
        ASSERT_FALSE(client
                         .receiveUntil(
                             [lengthMs](const Bytes& b) {
                                 const auto update = readMatchUpdate(b);
                                 // Only an update with key 2 whose timer equals the full length
                                 // marks the round's start, not a later resend.
                                 return update && update->has(2) && update->timerMs == lengthMs;
                             },
                             5s)
                         .empty())
            << "key 2 with the match length at the round's start";
    }

    std::string address;
    std::unique_ptr<PracticeServer> process;
};

TEST_F(MatchProcess, InputsMoveTheHumansPlayerWithRisingSequences)
{
    start(1);
    auto demo = seated("demo", "Cinder Hall");
    playUntilTheRoundStarts(*demo, 18000); // Classic at --fast

    std::vector<PlayerMoveView> moves;
    // For 800 ms the client sends a downward input and collects for 10 ms, keeping only demo's
    // states.
    const auto until = std::chrono::steady_clock::now() + 800ms;
    while (std::chrono::steady_clock::now() < until) {
        demo->send(wire::playerMoveRequest(0, 100)); // down
        for (const Bytes& bytes : demo->collect(10ms))
            if (auto move = readPlayerMove(bytes); move && move->name == "demo")
                moves.push_back(*move);
    }
    ASSERT_GT(moves.size(), 20u);
    std::int32_t furthest = moves.front().state.y;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GT(moves[i].state.sequence, moves[i - 1].state.sequence);
        // Tracks the largest y rather than the last, so the check measures how far down demo got.
        furthest = std::max(furthest, moves[i].state.y);
    }
    EXPECT_GT(furthest - moves.front().state.y, 2000) << "over 20 units down";
}

TEST_F(MatchProcess, OnlyTheLobbysMembersReceiveItsMatch)
{
    start(2);
    auto playing = seated("demo", "Gem Vault");
    auto elsewhere = seated("demo2", "Ember Court");
    // Three clients: one in Gem Vault, one in another lobby, one identified without joining.
    auto nowhere = seated("demo3", "");
    playUntilTheRoundStarts(*playing, 30000); // Treasury at --fast

    // A datagram belongs to Gem Vault when its move, event or update names lobby RZ-201; anything
    // else never counts.
    const auto ofGemVault = [](const Bytes& bytes) {
        if (const auto move = readPlayerMove(bytes))
            return move->lobbyId == "RZ-201";
        if (const auto event = readMatchEvent(bytes))
            return event->lobbyId == "RZ-201";
        if (const auto update = readMatchUpdate(bytes))
            return update->lobbyId == "RZ-201";
        return false;
    };
    int seen = 0;
    for (const Bytes& bytes : playing->collect(500ms))
        seen += ofGemVault(bytes) ? 1 : 0;
    EXPECT_GT(seen, 100) << "25 player states a step reach the member";
    // Neither non-member may receive any of it in 100 ms of listening.
    for (const Bytes& bytes : elsewhere->collect(100ms))
        EXPECT_FALSE(ofGemVault(bytes));
    for (const Bytes& bytes : nowhere->collect(100ms))
        EXPECT_FALSE(ofGemVault(bytes));
}

} // namespace
} // namespace rz::test
