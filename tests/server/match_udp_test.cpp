// Matches through real UDP sockets: the game server in process on 127.0.9.1 (a port of the system's choice)
// with its SQLite store in a temporary directory, and bare test clients as players.
#include "server/udp_game_server.hpp"
#include "tests/server/match_harness.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace rz::test {
namespace {

using namespace std::chrono_literals;
constexpr const char* Address = "127.0.9.1";

class MatchOverUdp : public ::testing::Test {
protected:
    // Each test gets its own server over a fresh SQLite file in a new temporary directory, bound
    // to port 0 so the system picks the port, which boundPort then reports.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rz-match-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself and creates the directory, so pattern
        // then holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        database = std::make_unique<server::Database>(directory + "/practice.sqlite");
        server::GameSettings settings = server::GameSettings::make(true, 3);
        settings.botChatMeanIntervalMs = 0;
        settings.roundReadyWaitMs = 400; // no re-ready needed: the round starts by itself
        // The server is built over *database, so the database must outlive it.
        server = std::make_unique<server::GameServer>(*database, settings, Address, 0);
        ASSERT_TRUE(server->start());
    }
    void TearDown() override
    {
        // Destroys the server before the database it uses, and only then removes the directory
        // with the SQLite file.
        server.reset();
        database.reset();
        std::filesystem::remove_all(directory);
    }

    // Connects a new client, identifies it by token and waits up to 2 s for its stats; with a
    // non-empty lobby name it also joins and waits for the first match update. An empty name
    // leaves the client identified but in no lobby. Timeouts are reported without stopping the
    // test.
    std::unique_ptr<UdpTestClient> player(const std::string& token, const std::string& lobby)
    {
        auto client = std::make_unique<UdpTestClient>(Address, server->boundPort());
        client->send(wire::identifyMessage(token));
        EXPECT_TRUE(client->waitFor(wire::PlayerStats, 2s));
        if (!lobby.empty()) {
            client->send(wire::joinLobbyRequest(lobby));
            EXPECT_TRUE(client->waitFor(wire::MatchUpdate, 2s));
        }
        return client;
    }
    // Readies the client and waits for phase 2.
    void playMatch(UdpTestClient& client)
    {
        client.send(wire::readyRequest(true));
        // Waits up to 5 s for an update whose phase is Running; another ready request follows once
        // it arrives.
        const auto started = client.receiveUntil(
            [](const Bytes& b) {
                const auto update = readMatchUpdate(b);
                return update && update->phase == wire::MatchPhase::Running;
            },
            5s);
        ASSERT_FALSE(started.empty()) << "phase 2 began";
        client.send(wire::readyRequest(true));
    }

    std::string directory;
    std::unique_ptr<server::Database> database;
    std::unique_ptr<server::GameServer> server;
};

TEST_F(MatchOverUdp, AHumansInputMovesItsPlayerAndSequencesRise)
{
    auto demo = player("demo", "Cinder Hall");
    playMatch(*demo);
    // Wait for the round: key 2 with the match length.
    ASSERT_FALSE(demo->receiveUntil(
                         [](const Bytes& b) {
                             const auto update = readMatchUpdate(b);
                             return update && update->has(wire::KeyTimer) && update->timerMs == 18000;
                         },
                         3s)
                     .empty());

    // For 800 ms the client keeps sending full input to the right and gathers, in 10 ms windows,
    // the moves that name demo.
    std::vector<PlayerMoveView> moves;
    const auto until = std::chrono::steady_clock::now() + 800ms;
    while (std::chrono::steady_clock::now() < until) {
        demo->send(wire::playerMoveRequest(100, 0));
        for (const Bytes& bytes : demo->collect(10ms))
            if (auto move = readPlayerMove(bytes); move && move->name == "demo")
                moves.push_back(*move);
    }
    ASSERT_GT(moves.size(), 20u);
    // Each move must carry a higher sequence than the one before, and x, in hundredths, must rise
    // by more than 2000 from the first move.
    std::int32_t furthest = moves.front().state.x;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GT(moves[i].state.sequence, moves[i - 1].state.sequence);
        furthest = std::max(furthest, moves[i].state.x);
    }
    EXPECT_GT(furthest - moves.front().state.x, 2000) << "over 20 units to the right";
}

TEST_F(MatchOverUdp, OnlyLobbyMembersReceiveTheLobbysMessages)
{
    auto playing = player("demo", "Cinder Hall");
    auto elsewhere = player("demo2", "Ember Court");
    auto nowhere = player("demo3", "");
    playMatch(*playing);
    ASSERT_TRUE(playing->waitFor(wire::PlayerMove, 2s));

    // A message counts as Cinder Hall's when its lobby id is RZ-101. Any PlayerStats message
    // counts too, so one reaching a client outside the lobby fails the checks below.
    const auto mentionsCinderHall = [](const Bytes& bytes) {
        if (const auto move = readPlayerMove(bytes))
            return move->lobbyId == "RZ-101";
        if (const auto event = readMatchEvent(bytes))
            return event->lobbyId == "RZ-101";
        if (const auto update = readMatchUpdate(bytes))
            return update->lobbyId == "RZ-101";
        return opcodeOf(bytes) == wire::PlayerStats;
    };
    int seenByMember = 0;
    for (const Bytes& bytes : playing->collect(500ms))
        seenByMember += mentionsCinderHall(bytes) ? 1 : 0;
    // A member sees more than 50 such messages in half a second.
    EXPECT_GT(seenByMember, 50);
    for (const Bytes& bytes : elsewhere->collect(100ms))
        EXPECT_FALSE(mentionsCinderHall(bytes));
    for (const Bytes& bytes : nowhere->collect(100ms))
        EXPECT_FALSE(mentionsCinderHall(bytes));
}

TEST_F(MatchOverUdp, AFinishedMatchIsInTheDatabaseAndSentToThePlayer)
{
    // Statistics are read before the match so the change can be checked afterwards.
    const std::int32_t demoId = database->accountByToken("demo")->id;
    const server::Statistics before = database->statistics(demoId);
    auto demo = player("demo", "Cinder Hall");
    playMatch(*demo);

    const auto untilStats = demo->receiveUntil(wire::PlayerStats, 30s); // 18 s of Classic at --fast
    ASSERT_FALSE(untilStats.empty());
    // The last message of the wait is the stats message itself, and it must equal what the
    // database now holds, field for field.
    const StatsView sent = *readPlayerStats(untilStats.back());
    const server::Statistics after = database->statistics(demoId);
    // Exactly one more game is recorded, whichever side demo played.
    EXPECT_EQ(after.gearletGames + after.fireballGames, before.gearletGames + before.fireballGames + 1);
    EXPECT_EQ(sent.counters,
              (std::vector<std::int32_t>{after.gearletGames, after.fireballGames, after.gearletWins, after.fireballWins,
                                         after.kills, after.gemsCollected, after.powerupsCollected, after.deaths}));

    // After the stats, the lobby returns to its Lobby phase within 5 s.
    const auto backInLobby = demo->receiveUntil(
        [](const Bytes& b) {
            const auto update = readMatchUpdate(b);
            return update && update->phase == wire::MatchPhase::Lobby;
        },
        5s);
    EXPECT_FALSE(backInLobby.empty());
}

} // namespace
} // namespace rz::test
