// Floods against the client's real socket and threads: a stranger's datagrams change nothing, and a
// server flooding PlayerMove does not keep the packet thread from answering a Ping promptly.
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "online/user.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/network_session.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

#include <SFML/Network/UdpSocket.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace rz {
namespace {

using namespace rz::test;

std::vector<std::string> lobbyNames()
{
    std::vector<std::string> names;
    for (const LobbyListEntry& entry : lobbyListSnapshot())
        names.push_back(entry.name);
    return names;
}

// One of each message a server could send, as a stranger would forge it.
std::vector<wire::Writer> forgedMessages()
{
    std::vector<wire::Writer> forged;
    forged.push_back(wire::message(wire::Ping));
    forged.push_back(std::move(wire::message(wire::Pong).i32(wire::PongCheckValue)));
    wire::Writer list = wire::message(wire::LobbyList);
    wire::writeLobbyList(list, {{"Forged", 3, true}});
    forged.push_back(std::move(list));
    forged.push_back(std::move(wire::message(wire::JoinLobby).string("RZ-666")));
    forged.push_back(wire::message(wire::LeaveLobby));
    wire::Writer roster = wire::message(wire::Roster);
    wire::writeRoster(roster, {"RZ-666", {{"intruder", 7, true}}});
    forged.push_back(std::move(roster));
    wire::Writer chat = wire::message(wire::Chat);
    wire::writeChat(chat, {"$server", "forged"});
    forged.push_back(std::move(chat));
    forged.push_back(std::move(wire::message(wire::QueueJoin)));
    return forged;
}

TEST(Flood, AHundredThousandDatagramsFromAStrangerChangeNothing)
{
    localUser().token = "flood-token";
    FakeGameServer server("127.0.8.1");
    server.answerPings(true);
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForCount(wire::Identify, 1, 5s));
    wire::Writer list = wire::message(wire::LobbyList);
    wire::writeLobbyList(list, {{"Alpha", 1, true}, {"Beta", 0, false}});
    ASSERT_TRUE(server.sendToClient(list));
    ASSERT_TRUE(server.syncWithClient());
    ASSERT_EQ(lobbyNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    const ClientState stateBefore = connection().clientState.load();
    const int pongsBefore = server.count(wire::Pong);
    const int identifiesBefore = server.count(wire::Identify);

    const auto client = server.clientEndpoint();
    ASSERT_TRUE(client);
    sf::UdpSocket stranger;
    ASSERT_EQ(stranger.bind(sf::Socket::AnyPort, sf::IpAddress("127.0.8.2")), sf::Socket::Done);
    const std::vector<wire::Writer> forged = forgedMessages();
    int sent = 0;
    for (int i = 0; i < 100000; ++i) {
        const wire::Writer& message = forged[static_cast<std::size_t>(i) % forged.size()];
        if (stranger.send(message.dataPointer(), message.size(), client->first, client->second) == sf::Socket::Done)
            ++sent;
        // Give the packet thread a moment now and then, so that most of the flood is read, not dropped
        // by a full socket buffer.
        if (i % 2000 == 1999)
            std::this_thread::yield();
    }
    EXPECT_EQ(sent, 100000);

    // Datagrams are handled in order: once a Ping of the server's is answered, the flood has been read. The
    // first may be lost to a socket buffer still full of the flood, as on any UDP path: the server pings again.
    int syncPings = 0;
    bool synced = false;
    while (!synced && syncPings < 10) {
        ++syncPings;
        synced = server.syncWithClient(1s);
    }
    ASSERT_TRUE(synced);
    EXPECT_EQ(lobbyNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_TRUE(lobbyState().currentLobbyId.get().empty());
    EXPECT_EQ(connection().clientState.load(), stateBefore);
    EXPECT_TRUE(connection().identified.load());
    // The stranger's pings went unanswered and its pongs identified nobody again.
    const int pongs = server.count(wire::Pong) - pongsBefore;
    EXPECT_GE(pongs, 1);
    EXPECT_LE(pongs, syncPings);
    EXPECT_EQ(server.count(wire::Identify), identifiesBefore);
}

wire::Writer playerMove(const std::string& lobbyId, const std::string& name, std::uint64_t sequence)
{
    wire::Writer move = wire::message(wire::PlayerMove);
    wire::PlayerMoveState state;
    state.sequence = sequence;
    state.x = static_cast<std::int32_t>(sequence % 4000);
    state.y = -static_cast<std::int32_t>(sequence % 3000);
    state.radius = 20;
    state.lives = 3;
    state.effects = {{1, 2}, {3, 4}};
    wire::writePlayerMove(move, {lobbyId, name}, state);
    return move;
}

TEST(Flood, PlayerMoveAtTenTimesTheRateForFivePlayersLeavesPingsAnsweredPromptly)
{
    // The roster keeps only accounts the web service knows, and their records make avatar textures.
    useHeadlessDisplay();
    PracticeServer webService(18551, {"--udp-host", "127.0.8.5"});
    ::setenv("RZ_WEB_URL", webService.webUrl().c_str(), 1);
    localUser().token = "flood-token";
    FakeGameServer server("127.0.8.3");
    server.answerPings(true);
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForCount(wire::Identify, 1, 5s));
    const std::string lobbyId = "RZ-101";
    const std::vector<std::string> players = {"demo", "brimble", "quorra", "tesk", "malvo"};
    const std::vector<std::uint16_t> ids = {1, 200, 201, 202, 203};
    ASSERT_TRUE(server.sendToClient(wire::message(wire::JoinLobby).string(lobbyId)));
    wire::Writer roster = wire::message(wire::Roster);
    wire::RosterBody body{lobbyId, {}};
    for (std::size_t i = 0; i < players.size(); ++i)
        body.entries.push_back({players[i], ids[i], true});
    wire::writeRoster(roster, body);
    ASSERT_TRUE(server.sendToClient(roster));
    ASSERT_TRUE(server.syncWithClient(10s)); // the roster is applied at once; its lookups land meanwhile
    ASSERT_EQ(currentRoster()->size(), players.size());

    // The server moves each player once per 60 Hz tick; ten times that is ten moves a player per tick.
    std::atomic<bool> flooding{true};
    std::atomic<int> moves{0};
    std::thread flood([&] {
        std::uint64_t sequence = 0;
        while (flooding.load()) {
            const Clock::time_point tickEnd = Clock::now() + std::chrono::microseconds(16667);
            for (int repeat = 0; repeat < 10; ++repeat)
                for (const std::string& name : players)
                    if (server.sendToClient(playerMove(lobbyId, name, ++sequence)))
                        ++moves;
            std::this_thread::sleep_until(tickEnd);
        }
    });

    // Pings spread over the flood; each Pong's delay, from the Ping leaving to the Pong arriving.
    std::vector<Clock::duration> delays;
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(150ms);
        const std::size_t from = server.received().size();
        const Clock::time_point sent = Clock::now();
        ASSERT_TRUE(server.sendToClient(wire::message(wire::Ping)));
        const auto pong = server.waitForMessage(wire::Pong, 2s, from);
        ASSERT_TRUE(pong) << "ping " << i << " went unanswered";
        delays.push_back(pong->arrival - sent);
    }
    flooding.store(false);
    flood.join();

    // The moves were applied, not merely read: one more for each player becomes its latest.
    const std::uint64_t last = 1000000;
    for (std::size_t i = 0; i < players.size(); ++i)
        ASSERT_TRUE(server.sendToClient(playerMove(lobbyId, players[i], last + i)));
    ASSERT_TRUE(server.syncWithClient());
    for (std::size_t i = 0; i < players.size(); ++i) {
        const FoundPlayer player = findPlayer(players[i]);
        ASSERT_TRUE(player) << players[i];
        const MatchAccess access;
        EXPECT_EQ(player->lastSequence, last + i) << players[i];
    }
    EXPECT_GT(moves.load(), 3000) << "the flood ran at its rate for the whole exchange";
    // Within 100 ms each; on two shared cores a moment's descheduling can stretch one or two of them, which is
    // the machine, not the packet thread falling behind (then every later one would be late as well).
    int prompt = 0;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(delays[i]).count();
        if (delays[i] < 100ms)
            ++prompt;
        EXPECT_LT(delays[i], 1s) << "ping " << i << " took " << ms << " ms";
    }
    EXPECT_GE(prompt, 8) << "pings answered within 100 ms, of " << delays.size();
}

} // namespace
} // namespace rz
