// The game server's socket loop, in process, through real UDP sockets on 127.0.4.1. The port is the
// system's choice, so that runs of this test side by side never meet.
#include "server/udp_game_server.hpp"
#include "tests/server/logic_harness.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace rz::test {
namespace {

using namespace std::chrono_literals;
constexpr const char* Address = "127.0.4.1";

// Each test starts its own server over in-memory accounts on port 0. accounts is declared before
// server, so it is destroyed after the server built on it.
class UdpGameServer : public ::testing::Test {
protected:
    void start(server::GameSettings settings = quietSettings())
    {
        server = std::make_unique<server::GameServer>(accounts, settings, Address, 0);
        ASSERT_TRUE(server->start());
        // A non-zero bound port shows the system assigned one.
        ASSERT_NE(server->boundPort(), 0);
    }
    void TearDown() override { server.reset(); }

    MemoryAccounts accounts;
    std::unique_ptr<server::GameServer> server;
};

TEST_F(UdpGameServer, AnswersPingsIdentifiesAndSeatsAClient)
{
    start();
    UdpTestClient client(Address, server->boundPort());
    client.send(wire::pingMessage());
    const auto pong = client.waitFor(wire::Pong, 2s);
    ASSERT_TRUE(pong);
    EXPECT_EQ(readPong(*pong), 13953);

    client.send(wire::identifyMessage("demo"));
    const auto stats = client.waitFor(wire::PlayerStats, 2s);
    ASSERT_TRUE(stats);
    // The token demo is expected to map to account 1.
    EXPECT_EQ(readPlayerStats(*stats)->accountId, 1u);

    client.send(wire::joinLobbyRequest("Ember Court"));
    // The join answers with four datagrams, up to and including the first MatchUpdate, in fixed
    // order: the join carrying lobby id RZ-102, the roster, the ready states, then an update in
    // the Lobby phase.
    const auto arrival = client.receiveUntil(wire::MatchUpdate, 2s);
    ASSERT_EQ(arrival.size(), 4u);
    EXPECT_EQ(readJoinLobby(arrival[0]), "RZ-102");
    EXPECT_EQ(opcodeOf(arrival[1]), wire::Roster);
    EXPECT_EQ(opcodeOf(arrival[2]), wire::Ready);
    EXPECT_EQ(readMatchUpdate(arrival[3])->phase, wire::MatchPhase::Lobby);
}

TEST_F(UdpGameServer, SurvivesMalformedAndOversizedDatagrams)
{
    start();
    UdpTestClient client(Address, server->boundPort());
    client.send(wire::identifyMessage("demo"));
    ASSERT_TRUE(client.waitFor(wire::PlayerStats, 2s));

    // Empty, too short, one byte over the size limit, far over it, and a malformed message: none
    // may stop the server.
    const std::vector<UdpTestClient::Bytes> garbage = {
        {},
        {1, 2},
        UdpTestClient::Bytes(server::MaxDatagramBytes + 1, 0), // an oversized Ping: dropped, not answered
        UdpTestClient::Bytes(60000, 0xFF),
        {0, 0, 0x10, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 'x'},
    };
    for (const auto& bytes : garbage)
        client.sendBytes(bytes);
    // For 300 ms nothing sent back may be a Pong.
    for (const auto& datagram : client.collect(300ms))
        EXPECT_NE(opcodeOf(datagram), wire::Pong) << "the oversized ping went unanswered";

    // A proper ping afterwards still gets its Pong.
    client.send(wire::pingMessage());
    EXPECT_TRUE(client.waitFor(wire::Pong, 2s)) << "still serving";
}

TEST_F(UdpGameServer, PingsKnownClientsAndForgetsSilentOnes)
{
    server::GameSettings settings = quietSettings();
    // The server pings every 100 ms and forgets a client after 1000 ms of silence.
    settings.pingIntervalMs = 100;
    settings.silenceTimeoutMs = 1000;
    start(settings);

    UdpTestClient talking(Address, server->boundPort()), silent(Address, server->boundPort());
    // This client receives pings but does not answer them.
    silent.answerPings(false);
    talking.send(wire::identifyMessage("demo"));
    silent.send(wire::identifyMessage("demo2"));
    ASSERT_TRUE(talking.waitFor(wire::PlayerStats, 2s));
    ASSERT_TRUE(silent.waitFor(wire::PlayerStats, 2s));

    EXPECT_TRUE(silent.waitFor(wire::Ping, 2s)) << "the server pings known clients";
    talking.collect(2000ms); // answers pings meanwhile; long enough for the silent one to be forgotten
    silent.collect(50ms);    // the pings it left unanswered
    // A request from the forgotten client gets nothing back within 300 ms.
    silent.send(wire::lobbyListRequest());
    EXPECT_TRUE(silent.collect(300ms).empty()) << "forgotten: neither pinged nor answered any more";

    talking.send(wire::lobbyListRequest());
    EXPECT_TRUE(talking.waitFor(wire::LobbyList, 2s)) << "a client that answers pings stays known";
}

TEST_F(UdpGameServer, StopsWithinASecond)
{
    start();
    const auto before = std::chrono::steady_clock::now();
    // stop must return in under a second.
    server->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
}

} // namespace
} // namespace rz::test
