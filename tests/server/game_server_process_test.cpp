// The game server of the running build/rorezido-server, through real UDP sockets: each test starts its own
// process on its own loopback address (127.0.4.x) and HTTP port (182xx), with the seeded database.
#include "server/database.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/server_messages.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <memory>
#include <set>

namespace rz::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A started server process and the loopback address its UDP game server listens on; the process is
// owned through the unique_ptr.
struct RunningGameServer {
    std::string address;
    std::unique_ptr<PracticeServer> process;
};

// Test n of this file runs on UDP 127.0.4.(20+10g+n) and HTTP 18200+10g+n. The group g comes from the process
// id, so that two checkouts running the suite at once rarely meet; within one run the slots keep tests apart.
RunningGameServer startGameServer(int slot, std::vector<std::string> flags = {}, std::string database = {})
{
    const int group = static_cast<int>(::getpid() % 8);
    RunningGameServer server;
    server.address = "127.0.4." + std::to_string(20 + 10 * group + slot);
    std::vector<std::string> arguments = {"--udp-host", server.address, "--seed", "5"};
    // Extra flags go after the fixed arguments; an empty `database` is passed on to PracticeServer
    // unchanged.
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    server.process = std::make_unique<PracticeServer>(18200 + 10 * group + slot, arguments, database);
    // Waits up to 5000 ms for the listening line and prints the process log if it does not appear.
    // This is an EXPECT, so the server is returned either way.
    EXPECT_TRUE(server.process->waitForLog("Game server listening on " + server.address, 5000))
        << server.process->log();
    return server;
}

// A client that has identified with `token` and had its statistics.
std::unique_ptr<UdpTestClient> identified(const RunningGameServer& server, const std::string& token)
{
    auto client = std::make_unique<UdpTestClient>(server.address);
    client->send(wire::identifyMessage(token));
    // EXPECT rather than ASSERT, so the client is returned even when no statistics arrived.
    EXPECT_TRUE(client->waitFor(wire::PlayerStats, 3s)) << token << " was not identified";
    return client;
}

// Joins and reads up to the welcome line, so later waits see only what comes after.
std::vector<Bytes> joinLobby(UdpTestClient& client, const std::string& name)
{
    client.send(wire::joinLobbyRequest(name));
    // Returns what was received up to and including the first chat line whose sender is "$server",
    // which the tests treat as the last answer to a join.
    return client.receiveUntil(
        [](const Bytes& bytes) {
            const auto line = readChat(bytes);
            return line && line->sender == "$server";
        },
        3s);
}

std::vector<std::string> seededBotNames()
{
    // The seeded database the server creates holds the same bots as a fresh one made here.
    const std::string path = std::string(RZ_BUILD_DIR) + "/tests/bot_names_" + std::to_string(::getpid()) + ".sqlite";
    // The file name holds the pid so that concurrent runs do not share it, and it is removed both
    // before use and after use.
    std::remove(path.c_str());
    std::vector<std::string> names;
    {
        // The inner scope closes the Database before the file is removed.
        server::Database database(path);
        for (const server::Account& bot : database.botAccounts())
            names.push_back(bot.userName);
    }
    std::remove(path.c_str());
    return names;
}

TEST(GameServerProcess, AnswersPingsAndIdentifiesSeededAccounts)
{
    const auto server = startGameServer(0);
    UdpTestClient client(server.address);
    client.send(wire::pingMessage());
    const auto pong = client.waitFor(wire::Pong, 3s);
    ASSERT_TRUE(pong);
    EXPECT_EQ(readPong(*pong), 13953);

    client.send(wire::identifyMessage("demo"));
    const auto stats = client.waitFor(wire::PlayerStats, 3s);
    ASSERT_TRUE(stats);
    const auto view = readPlayerStats(*stats);
    EXPECT_EQ(view->accountId, 1u);
    // These are the counters of the demo account in the seeded database the process creates.
    EXPECT_EQ(view->counters, (std::vector<std::int32_t>{12, 4, 7, 1, 5, 23, 18, 9}));
    EXPECT_TRUE(server.process->waitForLog("Client identified: demo", 3000));

    UdpTestClient guest(server.address);
    guest.send(wire::identifyMessage("nobody"));
    guest.send(wire::joinLobbyRequest("Cinder Hall"));
    guest.send(wire::queueJoinRequest(wire::QueueCasual));
    // Three requests from a guest produce no datagram at all within 500 ms.
    EXPECT_TRUE(guest.collect(500ms).empty()) << "a guest gets no statistics, no seat and no queue";
    guest.send(wire::lobbyListRequest());
    EXPECT_TRUE(guest.waitFor(wire::LobbyList, 3s)) << "but may list the lobbies";

    EXPECT_EQ(server.process->stop(1000), 0) << "ends cleanly and at once on SIGTERM";
}

TEST(GameServerProcess, ListsFourLobbiesAndCountsHumans)
{
    const auto server = startGameServer(1);
    auto demo = identified(server, "demo");
    demo->send(wire::lobbyListRequest());
    // value_or(Bytes{}) passes an empty buffer to the reader on a timeout, so the ASSERT that
    // follows fails instead of an empty optional being dereferenced.
    auto list = readLobbyList(demo->waitFor(wire::LobbyList, 3s).value_or(Bytes{}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 4u);
    for (const auto& entry : *list) {
        EXPECT_EQ(entry.players, 0u);
        EXPECT_TRUE(entry.open);
    }
    joinLobby(*demo, (*list)[3].name);
    demo->send(wire::lobbyListRequest());
    list = readLobbyList(demo->waitFor(wire::LobbyList, 3s).value_or(Bytes{}));
    ASSERT_TRUE(list);
    // The count rises to 1 even though bots fill the other seats, so `players` counts humans only.
    EXPECT_EQ((*list)[3].players, 1u);
    EXPECT_TRUE((*list)[3].open);
}

TEST(GameServerProcess, JoinAnswersFourMessagesInOrderWithSeededBotsFillingToFive)
{
    const auto server = startGameServer(2);
    auto demo = identified(server, "demo");
    demo->send(wire::joinLobbyRequest("Gem Vault"));
    // receiveUntil stops at the first MatchUpdate and includes it, so a join's answer is exactly
    // JoinLobby, Roster, Ready and MatchUpdate, in that order.
    const auto arrival = demo->receiveUntil(wire::MatchUpdate, 3s);
    ASSERT_EQ(arrival.size(), 4u);
    const auto id = readJoinLobby(arrival[0]);
    ASSERT_TRUE(id);

    const auto roster = readRoster(arrival[1]);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->lobbyId, *id);
    // Five seats: the joining human first, with account id 1, and then four seeded bots, each
    // already ready.
    ASSERT_EQ(roster->entries.size(), 5u);
    EXPECT_EQ(roster->entries[0].name, "demo");
    EXPECT_EQ(roster->entries[0].userId, 1);
    const auto botNames = seededBotNames();
    const std::set<std::string> bots(botNames.begin(), botNames.end());
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_TRUE(bots.count(roster->entries[i].name)) << roster->entries[i].name << " is not a seeded bot";
        EXPECT_TRUE(roster->entries[i].ready);
    }

    const auto ready = readReadyList(arrival[2]);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->entries.size(), 5u);

    const auto state = readMatchUpdate(arrival[3]);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->complete);
    EXPECT_EQ(state->lobbyId, *id);
    EXPECT_EQ(state->gameMode, 513u);
    EXPECT_EQ(state->queueType, 768u);
    EXPECT_FALSE(state->powerups.empty());
    EXPECT_GT(state->gridWidth, 0);
    EXPECT_EQ(state->teamBases.size(), 5u);
    EXPECT_FALSE(state->flamePoints.empty());
    EXPECT_EQ(state->gemSlots.size(), 10u);
    EXPECT_EQ(state->teams.size(), 5u);
    EXPECT_TRUE(state->has(1));
    EXPECT_FALSE(state->countdownFlag);
    EXPECT_EQ(state->phase, wire::MatchPhase::Lobby);

    // The server's welcome chat line comes after those four datagrams.
    const auto welcome = readChat(demo->receive(3s).value_or(Bytes{}));
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->sender, "$server");
}

TEST(GameServerProcess, AFullLobbyRefusesWithoutAnswer)
{
    // Two more human accounts than the seed holds, so that five humans can fill one lobby.
    const std::string path = std::string(RZ_BUILD_DIR) + "/tests/full_lobby_" + std::to_string(::getpid()) + ".sqlite";
    std::remove(path.c_str());
    {
        // Constructing the Database once creates and seeds the file; the scope closes it before
        // sqlite3 opens the same file directly.
        server::Database create(path);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Each added account also gets a statistics row, matching the seeded accounts.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO accounts (id, token, user_name, display_name, real_name) VALUES "
                           "(5, 'demo5', 'demo5', 'Fifth', 'Fifth'), (6, 'demo6', 'demo6', 'Sixth', 'Sixth');"
                           "INSERT INTO statistics (account_id) VALUES (5), (6);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const auto server = startGameServer(3, {}, path);
    std::vector<std::unique_ptr<UdpTestClient>> members;
    for (const char* token : {"demo", "demo2", "demo3", "demo4", "demo5"}) {
        members.push_back(identified(server, token));
        ASSERT_FALSE(joinLobby(*members.back(), "Ember Court").empty()) << token;
    }
    auto sixth = identified(server, "demo6");
    sixth->send(wire::lobbyListRequest());
    const auto list = readLobbyList(sixth->waitFor(wire::LobbyList, 3s).value_or(Bytes{}));
    ASSERT_TRUE(list);
    // Entry 1 is Ember Court; with five humans it reports five players and shows as closed.
    EXPECT_EQ((*list)[1].players, 5u);
    EXPECT_FALSE((*list)[1].open);

    sixth->send(wire::joinLobbyRequest("Ember Court"));
    // A refusal means no JoinLobby arrives within 700 ms; other datagrams may still arrive.
    for (const auto& datagram : sixth->collect(700ms))
        EXPECT_NE(opcodeOf(datagram), wire::JoinLobby);
    std::remove(path.c_str());
}

TEST(GameServerProcess, LeaveAnswersAndTheOthersGetAFreshRoster)
{
    const auto server = startGameServer(4);
    auto demo = identified(server, "demo");
    auto demo2 = identified(server, "demo2");
    joinLobby(*demo, "Cinder Hall");
    const auto arrival = joinLobby(*demo2, "Cinder Hall");
    ASSERT_FALSE(arrival.empty());

    // demo heard of demo2 joining: a roster naming both, the ready list and the server's line. The lobby's state
    // is also repeated every second, so a roster from before the join may come first.
    const auto heardOfJoin = demo->receiveUntil(
        [](const Bytes& bytes) {
            const auto roster = readRoster(bytes);
            return roster && std::any_of(roster->entries.begin(), roster->entries.end(), [](const auto& entry) {
                       return entry.name == "demo2";
                   });
        },
        3s);
    ASSERT_FALSE(heardOfJoin.empty());
    const auto rosterWithBoth = readRoster(heardOfJoin.back());
    ASSERT_TRUE(rosterWithBoth);
    // The roster keeps five seats, with demo2 in the last one.
    EXPECT_EQ(rosterWithBoth->entries.size(), 5u);
    EXPECT_EQ(rosterWithBoth->entries[4].name, "demo2");
    // Drains what remains of the join so that the waits after the leave see only its answers.
    demo->collect(300ms);

    demo2->send(wire::leaveLobbyRequest());
    EXPECT_TRUE(demo2->waitFor(wire::LeaveLobby, 3s));
    const auto afterLeave = demo->receiveUntil(
        [](const Bytes& bytes) {
            const auto line = readChat(bytes);
            return line && line->sender == "$server";
        },
        3s);
    // The leave's broadcast ends with a roster, a ready list and the server's chat line, so the
    // roster is third from the end.
    ASSERT_GE(afterLeave.size(), 3u);
    const auto roster = readRoster(afterLeave[afterLeave.size() - 3]);
    ASSERT_TRUE(roster);
    for (const auto& entry : roster->entries)
        EXPECT_NE(entry.name, "demo2");
    EXPECT_EQ(roster->entries.size(), 5u) << "a bot takes the seat back";
    EXPECT_EQ(opcodeOf(afterLeave[afterLeave.size() - 2]), wire::Ready);

    demo->send(wire::rosterRequest());
    const auto refreshed = readRoster(demo->waitFor(wire::Roster, 3s).value_or(Bytes{}));
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->entries.size(), 5u);
    EXPECT_EQ(refreshed->entries[0].name, "demo");
}

// The first datagram of `opcode` that `holds` accepts: the lobby's state repeated every second arrives between.
template <typename View>
std::optional<View> waitForView(UdpTestClient& client, std::uint32_t opcode, std::optional<View> (*read)(const Bytes&),
                                const std::function<bool(const View&)>& holds)
{
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto view = read(client.waitFor(opcode, 3s).value_or(Bytes{}));
        if (view && holds(*view))
            return view;
    }
    return std::nullopt;
}

TEST(GameServerProcess, ReadyIsBroadcastAndTheCountdownRunsIntoTheMatch)
{
    // --fast shortens the server's timers, which is why the countdown below is 1000 ms.
    const auto server = startGameServer(5, {"--fast"});
    auto demo = identified(server, "demo");
    auto demo2 = identified(server, "demo2");
    joinLobby(*demo, "Cinder Hall");
    joinLobby(*demo2, "Cinder Hall");
    // Drains the join traffic so the ready lists read next follow the Ready request.
    demo->collect(200ms);

    demo->send(wire::readyRequest(true));
    for (UdpTestClient* member : {demo.get(), demo2.get()}) {
        const auto list =
            waitForView<wire::ReadyBody>(*member, wire::Ready, readReadyList, [](const wire::ReadyBody& view) {
                // Ready lists from before the request can still arrive, so this waits for one
                // whose first entry, demo, is marked ready.
                return !view.entries.empty() && view.entries[0].ready;
            });
        ASSERT_TRUE(list);
        EXPECT_EQ(list->entries[0].name, "demo");
        EXPECT_TRUE(list->entries[0].ready);
    }

    demo2->send(wire::readyRequest(true));
    for (UdpTestClient* member : {demo.get(), demo2.get()}) {
        const auto countdown =
            waitForView<MatchUpdateView>(*member, wire::MatchUpdate, readMatchUpdate,
                                         [](const MatchUpdateView& view) { return view.has(wire::KeyTimer); });
        ASSERT_TRUE(countdown);
        EXPECT_TRUE(countdown->countdownFlag);
        EXPECT_EQ(countdown->timerMs, 1000u) << "--fast: a tenth of ten seconds";
    }

    const auto started =
        waitForView<MatchUpdateView>(*demo, wire::MatchUpdate, readMatchUpdate, [](const MatchUpdateView& view) {
            return view.has(wire::KeyPhase) && view.phase == wire::MatchPhase::Running;
        });
    ASSERT_TRUE(started);
    EXPECT_EQ(started->phase, wire::MatchPhase::Running);
    EXPECT_FALSE(started->countdownFlag);
    EXPECT_TRUE(server.process->waitForLog("Match started", 3000));

    // demo3 tries to join after the match has started, and no JoinLobby comes back.
    auto late = identified(server, "demo3");
    late->send(wire::joinLobbyRequest("Cinder Hall"));
    for (const auto& datagram : late->collect(500ms))
        EXPECT_NE(opcodeOf(datagram), wire::JoinLobby) << "a running lobby refuses newcomers";
}

TEST(GameServerProcess, ChatReachesTheLobbyAndAFloodIsCut)
{
    const auto server = startGameServer(6);
    auto demo = identified(server, "demo");
    auto demo2 = identified(server, "demo2");
    auto outsider = identified(server, "demo3");
    joinLobby(*demo, "Gear Hoard");
    joinLobby(*demo2, "Gear Hoard");
    joinLobby(*outsider, "Gem Vault");
    demo->collect(200ms);

    demo2->send(wire::chatMessage("hello all"));
    for (UdpTestClient* member : {demo.get(), demo2.get()}) {
        const auto line = readChat(member->waitFor(wire::Chat, 3s).value_or(Bytes{}));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->sender, "demo2");
        EXPECT_EQ(line->text, "hello all");
    }
    // outsider sits in Gem Vault, so a chat line sent in Gear Hoard must not reach it.
    EXPECT_FALSE(outsider->waitFor(wire::Chat, 300ms)) << "other lobbies hear nothing";

    // Twenty lines are sent in a burst. demo2 receives only five of them, and the sender alone
    // gets one "$server" notice.
    for (int i = 0; i < 20; ++i)
        demo->send(wire::chatMessage("flood " + std::to_string(i)));
    int delivered = 0, notices = 0;
    for (const auto& datagram : demo2->collect(700ms)) {
        const auto line = readChat(datagram);
        delivered += line && line->sender == "demo";
    }
    for (const auto& datagram : demo->collect(200ms)) {
        const auto line = readChat(datagram);
        notices += line && line->sender == "$server";
    }
    EXPECT_EQ(delivered, 5);
    EXPECT_EQ(notices, 1);
}

TEST(GameServerProcess, TheQueuePlacesAClientWithinTwoSeconds)
{
    const auto server = startGameServer(7);
    auto demo2 = identified(server, "demo2");
    joinLobby(*demo2, "Gear Hoard");
    auto demo = identified(server, "demo");

    demo->send(wire::queueJoinRequest(wire::QueueRanked));
    // A request for the ranked queue gets no answer at all.
    EXPECT_TRUE(demo->collect(300ms).empty()) << "the ranked queue is not run here";

    const auto sent = std::chrono::steady_clock::now();
    demo->send(wire::queueJoinRequest(wire::QueueCasual));
    EXPECT_TRUE(demo->waitFor(wire::QueueJoin, 2s));
    // The casual queue answers QueueJoin, then QueueLeave just before JoinLobby, and places the
    // client in RZ-202, where demo2 already sits. All of this happens within two seconds of the
    // request.
    const auto placement = demo->receiveUntil(wire::JoinLobby, 3s);
    const auto elapsed = std::chrono::steady_clock::now() - sent;
    ASSERT_GE(placement.size(), 2u);
    EXPECT_EQ(opcodeOf(placement[placement.size() - 2]), wire::QueueLeave);
    EXPECT_EQ(readJoinLobby(placement.back()), "RZ-202") << "the open lobby with the most members";
    EXPECT_LT(elapsed, 2s);
    // After the placement come the usual Roster, Ready and MatchUpdate, and nothing else.
    const auto rest = demo->receiveUntil(wire::MatchUpdate, 3s);
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(opcodeOf(rest[0]), wire::Roster);
    EXPECT_EQ(opcodeOf(rest[1]), wire::Ready);
}

TEST(GameServerProcess, ASilentClientIsForgottenAndLosesItsSeat)
{
    // With a 1000 ms silence timeout and a client that ignores pings, demo2 is forgotten soon
    // after it joins.
    const auto server = startGameServer(8, {"--silence-timeout-ms", "1000"});
    auto talking = identified(server, "demo");
    auto silent = identified(server, "demo2");
    silent->answerPings(false);
    joinLobby(*talking, "Cinder Hall");
    joinLobby(*silent, "Cinder Hall");

    // Waits up to 5 s for a roster that no longer names demo2.
    const auto rosterWithoutSilent = talking->receiveUntil(
        [](const Bytes& bytes) {
            const auto roster = readRoster(bytes);
            if (!roster)
                return false;
            for (const auto& entry : roster->entries)
                if (entry.name == "demo2")
                    return false;
            return true;
        },
        5s);
    EXPECT_FALSE(rosterWithoutSilent.empty()) << "the silent member's seat went back to a bot";
    EXPECT_TRUE(server.process->waitForLog("Client forgotten: demo2", 3000));
}

TEST(GameServerProcess, MalformedDatagramsNeitherCrashItNorTouchOthers)
{
    const auto server = startGameServer(9);
    auto member = identified(server, "demo");
    joinLobby(*member, "Cinder Hall");
    member->collect(200ms);

    // Like withString in the logic test: an opcode, a claimed length and `actual` bytes of 'z'.
    const auto cut = [](wire::Opcode opcode, std::uint32_t claimed, std::size_t actual) {
        wire::Writer writer = wire::message(opcode);
        writer.u32(claimed);
        for (std::size_t i = 0; i < actual; ++i)
            writer.u8('z');
        return writer.bytes();
    };
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"two bytes", {0, 1}},
        {"unknown opcode", wire::message(static_cast<wire::Opcode>(0xABCD)).bytes()},
        {"identify cut short", cut(wire::Identify, 50, 3)},
        {"identify claiming 4 GB", cut(wire::Identify, 0xFFFFFFFFu, 8)},
        {"join cut short", cut(wire::JoinLobby, 20, 2)},
        {"chat cut short", cut(wire::Chat, 9, 1)},
        {"ready without a body", wire::message(wire::Ready).bytes()},
        {"queue without a type", wire::message(wire::QueueJoin).bytes()},
        {"oversized", Bytes(4000, 0x10)},
        {"near the datagram limit", Bytes(65000, 0x01)},
    };
    UdpTestClient stranger(server.address);
    auto other = identified(server, "demo2");
    // Every case is sent both from an unidentified stranger and from demo2, which is identified
    // but has no seat.
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        stranger.sendBytes(bytes);
        other->sendBytes(bytes);
    }
    stranger.send(wire::pingMessage());
    EXPECT_TRUE(stranger.waitFor(wire::Pong, 3s)) << "still serving";
    // The lobby member receives nothing caused by those datagrams during the next 300 ms.
    EXPECT_TRUE(member->collect(300ms).empty()) << "the member heard nothing of it";
    member->send(wire::rosterRequest());
    const auto roster = readRoster(member->waitFor(wire::Roster, 3s).value_or(Bytes{}));
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->entries.size(), 5u);
    EXPECT_EQ(roster->entries[0].name, "demo");
    // After all the cases the process is still running, and its member still holds the first of
    // five seats.
    EXPECT_TRUE(server.process->running());
}

} // namespace
} // namespace rz::test
