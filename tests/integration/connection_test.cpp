// The client's link to the game server, through its real socket and threads, against a fake server.
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "online/user.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/network_session.hpp"
#include "tests/support/test_log.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

using namespace rz::test;

// The exact bytes the client's Pong must consist of, compared as a whole.
const std::vector<std::uint8_t> PongBytes = {0, 0, 0, 1};

// A Pong carrying wire::PongCheckValue. The tests below show that only such a Pong identifies the
// client or yields a latency sample.
wire::Writer validPong()
{
    return std::move(wire::message(wire::Pong).i32(wire::PongCheckValue));
}

// The state of player "p" in a lobby the client is not in: no effects, not docked.
wire::Writer stateOfPlayerElsewhere(std::uint64_t sequence)
{
    // Lobby "elsewhere" and player "p" name nothing the client has joined, so the message changes
    // no visible state and serves only as traffic from the server.
    wire::Writer writer = wire::message(wire::PlayerMove);
    wire::PlayerMoveState state;
    state.sequence = sequence;
    state.radius = 5;
    state.lives = 3;
    wire::writePlayerMove(writer, {"elsewhere", "p"}, state);
    return writer;
}

// The body begins with the token string, so it is read straight after the opcode.
std::string identifyToken(const ReceivedDatagram& datagram)
{
    wire::Reader body = datagram.body();
    return body.string();
}

// Copies just the names from the client's lobby list snapshot, for plain vector comparisons.
std::vector<std::string> lobbyNames()
{
    std::vector<std::string> names;
    for (const LobbyListEntry& entry : lobbyListSnapshot())
        names.push_back(entry.name);
    return names;
}

TEST(Connection, FirstPingLeavesAtOnceFromTheBoundPort)
{
    // Every test takes its own loopback address in 127.0.2.x, so fake servers from different tests
    // never receive each other's traffic.
    FakeGameServer server("127.0.2.1");
    LogCapture log;
    const Clock::time_point started = Clock::now();
    NetworkSession session(server.address());
    // Sent before the first Ping has surely left; both must still come from one socket.
    sendLobbyListRequest(); // what the first frame does, racing the packet thread's first Ping

    const auto ping = server.waitForMessage(wire::Ping, 3s);
    ASSERT_TRUE(ping);
    // The first Ping goes out within 500 ms of the session starting.
    EXPECT_LT(ping->arrival - started, 500ms);
    // Four bytes: an opcode and nothing after it.
    EXPECT_EQ(ping->bytes.size(), 4u);

    const auto lobbyList = server.waitForMessage(wire::LobbyList, 3s);
    ASSERT_TRUE(lobbyList);
    // Non-zero once the client socket is bound. It must match the source port of both datagrams
    // and the port in the log line.
    const unsigned short port = connection().localPort.load();
    EXPECT_NE(port, 0);
    EXPECT_EQ(ping->senderPort, port);
    EXPECT_EQ(lobbyList->senderPort, port);
    EXPECT_TRUE(eventually([&] { return log.contains("control thread"); }, 3s));
    EXPECT_TRUE(log.contains("Bound to port " + std::to_string(port)));
    EXPECT_TRUE(log.contains("packet thread"));
}

TEST(Connection, ServerPingIsAnsweredWithAFourBytePongEvenWhenNotIdentified)
{
    FakeGameServer server("127.0.2.2");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));

    // After the sync exactly one Pong has arrived, byte-identical to PongBytes. Answering a Ping
    // neither sends Identify nor marks the client identified.
    ASSERT_TRUE(server.syncWithClient());
    const std::vector<ReceivedDatagram> pongs = server.receivedWith(wire::Pong);
    ASSERT_EQ(pongs.size(), 1u);
    EXPECT_EQ(pongs[0].bytes, PongBytes);
    EXPECT_EQ(server.count(wire::Identify), 0);
    EXPECT_FALSE(connection().identified.load());
}

TEST(Connection, ValidPongsIdentifyExactlyOnceWithTheLoginToken)
{
    // localUser is shared state, so the token is set before the session and cleared at the end for
    // later tests.
    localUser().token = "token-for-test";
    FakeGameServer server("127.0.2.3");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));

    // Three valid Pongs in a row, of which only the first sends Identify.
    for (int i = 0; i < 3; ++i)
        server.sendToClient(validPong());
    ASSERT_TRUE(server.syncWithClient());

    const std::vector<ReceivedDatagram> identifies = server.receivedWith(wire::Identify);
    ASSERT_EQ(identifies.size(), 1u);
    EXPECT_EQ(identifyToken(identifies[0]), "token-for-test");
    EXPECT_TRUE(connection().identified.load());
    localUser().token.clear();
}

TEST(Connection, WithoutLoginTheTokenIsEmpty)
{
    localUser().token.clear();
    FakeGameServer server("127.0.2.4");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));
    server.sendToClient(validPong());
    const auto identify = server.waitForMessage(wire::Identify, 3s);
    ASSERT_TRUE(identify);
    // Compared byte for byte, so any extra field or a non-empty token fails the test.
    EXPECT_EQ(identify->bytes, (std::vector<std::uint8_t>{0, 0, 0, 16, 0, 0, 0, 0}));
}

TEST(Connection, PongsWithoutTheCheckValueChangeNothing)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Covers wrong check values, a missing one and one cut to two bytes. Each must leave
    // identification and the latency statistics untouched.
    const Case cases[] = {
        {"check value 0", wire::message(wire::Pong).i32(0).bytes()},
        {"check value 13954", wire::message(wire::Pong).i32(13954).bytes()},
        {"no check value", wire::message(wire::Pong).bytes()},
        {"check value cut short", {0, 0, 0, 1, 0x36, 0x81}},
    };
    FakeGameServer server("127.0.2.5");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.sendBytesToClient(c.bytes);
        ASSERT_TRUE(server.syncWithClient());
        EXPECT_EQ(server.count(wire::Identify), 0);
        EXPECT_FALSE(connection().identified.load());
        // A zero latency and mean show these Pongs were not taken as latency samples either.
        EXPECT_EQ(connection().lastLatency.load(), 0);
        EXPECT_EQ(connection().pingMean.load(), 0.0f);
    }
}

// Each phase sends its Pongs on a fixed schedule from the arrival of a Ping, so scheduling delays do not
// add up: each latency runs from the previous Ping or valid Pong, and their sum is the schedule's length.
TEST(Connection, LatencyAverageCoversTheLastTenSamples)
{
    FakeGameServer server("127.0.2.6");
    NetworkSession session(server.address());

    // Sleeping until each absolute deadline, instead of sleeping each gap, keeps late wake-ups
    // from adding up, so the samples stay close to the gaps.
    const auto pongsOnSchedule = [&](const ReceivedDatagram& anchor, std::vector<int> gaps) {
        Clock::time_point due = anchor.arrival;
        for (int gap : gaps) {
            due += std::chrono::milliseconds(gap);
            std::this_thread::sleep_until(due);
            server.sendToClient(validPong());
        }
        // A Ping of the timer inside the sequence would have restarted the latency clock.
        EXPECT_EQ(server.receivedWith(wire::Ping).back().arrival, anchor.arrival);
        ASSERT_TRUE(server.syncWithClient());
    };

    const auto firstPing = server.waitForMessage(wire::Ping, 3s);
    ASSERT_TRUE(firstPing);
    // Samples of 30, 60 and 90 ms average 60; the bounds leave room for scheduling delay.
    pongsOnSchedule(*firstPing, {30, 60, 90});
    EXPECT_GE(connection().pingMean.load(), 58.0f);
    EXPECT_LE(connection().pingMean.load(), 75.0f);

    // The start index limits the wait to datagrams received after this point, so the first Ping is
    // not returned again.
    const auto nextPing = server.waitForMessage(wire::Ping, 4s, server.received().size());
    ASSERT_TRUE(nextPing);
    // Ten more samples of 20 ms each, enough to fill the window on their own.
    pongsOnSchedule(*nextPing, std::vector<int>(10, 20));
    // Ten samples of 20 ms; a window that still held 30, 60 or 90 would give 29 or more.
    EXPECT_GE(connection().pingMean.load(), 18.0f);
    EXPECT_LE(connection().pingMean.load(), 27.0f);
}

TEST(Connection, LossOfContactClearsTheLinkAndTheNextPongIdentifiesAgain)
{
    FakeGameServer server("127.0.2.7");
    // The fake server answers each Ping with a valid Pong, which makes the client identify.
    server.answerPings(true);
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForCount(wire::Identify, 1, 5s));

    // A lobby list with one entry named "Arena", used later to check that the list is cleared.
    server.sendToClient(std::move(wire::message(wire::LobbyList).u16(1).string("Arena").u16(2).boolean(true)));
    ASSERT_TRUE(server.syncWithClient());
    ASSERT_EQ(lobbyNames(), std::vector<std::string>{"Arena"});
    // Puts the client in a lobby by hand, so the loss of contact has state to undo.
    connection().clientState.store(ClientState::InLobby);
    lobbyState().currentLobbyId.set("L1");
    lobbyState().activeLobbyId.set("L1");

    // From here the server stays silent, and checkLossOfContact is expected to give up on it.
    server.answerPings(false);
    const Clock::time_point silentFrom = Clock::now();
    // The test thread stands in for the frame loop, which checks once per frame.
    ASSERT_TRUE(eventually(
        [] {
            checkLossOfContact();
            return !connection().identified.load();
        },
        12s));
    // Contact survives more than four seconds of silence before it is dropped.
    EXPECT_GT(Clock::now() - silentFrom, 4s);
    EXPECT_EQ(connection().clientState.load(), ClientState::MainMenu);
    EXPECT_TRUE(lobbyState().activeLobbyId.empty());
    EXPECT_TRUE(lobbyNames().empty());
    EXPECT_EQ(lobbyState().currentLobbyId.get(), "L1"); // kept: only the active id goes
    EXPECT_EQ(server.count(wire::Identify), 1);

    // With Pongs flowing again, the next valid Pong sends a second Identify, and a further Pong
    // sends no third.
    server.answerPings(true);
    ASSERT_TRUE(server.waitForCount(wire::Identify, 2, 5s));
    ASSERT_TRUE(server.syncWithClient());
    server.sendToClient(validPong());
    ASSERT_TRUE(server.syncWithClient());
    EXPECT_EQ(server.count(wire::Identify), 2);
    EXPECT_TRUE(connection().identified.load());
}

TEST(Connection, UnknownOpcodesAreReportedAnd4097IsConsumedSilently)
{
    struct Case {
        std::uint32_t opcode;
        const char* line; // nullptr: nothing logged
    };
    // 4097 is dropped without a log line. Every other unknown opcode logs exactly one line with
    // the number printed unsigned, up to the largest 32-bit value.
    const Case cases[] = {
        {4097, nullptr},
        {9999, "Unknown packet opcode 9999"},
        {4294967295u, "Unknown packet opcode 4294967295"},
        {16, "Unknown packet opcode 16"}, // Identify never comes from the server
    };
    FakeGameServer server("127.0.2.8");
    LogCapture log;
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));
    // Waiting for the last start-up line keeps start-up logging out of the per-case log checks.
    ASSERT_TRUE(eventually([&] { return log.contains("control thread"); }, 3s)); // the last start-up line

    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        log.clear();
        // Each datagram is an opcode followed by four stray bytes.
        server.sendToClient(std::move(wire::Writer().u32(c.opcode).u32(7)));
        ASSERT_TRUE(server.syncWithClient());
        if (c.line)
            EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(log.lines().empty());
    }
}

TEST(Connection, TruncatedAndOversizedDatagramsAreHarmless)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Lengths that claim more data than the datagram holds, stray trailing bytes, an empty
    // datagram and one shorter than an opcode. The client must survive each and keep answering
    // syncs.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than an opcode", {0, 0}},
        {"lobby list claiming 65535 entries",
         wire::message(wire::LobbyList).u16(65535).string("Keep").u16(1).boolean(true).bytes()},
        {"lobby list cut inside an entry",
         wire::message(wire::LobbyList).u16(2).string("Keep").u16(1).boolean(true).u32(9).bytes()},
        {"roster with a 4 GB name", wire::message(wire::Roster).string("L").u16(3).u32(0xFFFFFFFFu).bytes()},
        {"player move with 65535 effects",
         wire::message(wire::PlayerMove).string("L").string("p").u64(1).i32(0).i32(0).u8(1).u8(1).u16(65535).bytes()},
        {"match update with stray bytes", wire::message(wire::MatchUpdate).string("L").u8(1).u8(2).u8(3).bytes()},
        {"ready with 255 entries", wire::message(wire::Ready).string("L").u8(255).bytes()},
        {"stats with nothing", wire::message(wire::PlayerStats).bytes()},
        {"chat cut short", wire::message(wire::Chat).u32(100).bytes()},
    };
    FakeGameServer server("127.0.2.9");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.sendBytesToClient(c.bytes);
        ASSERT_TRUE(server.syncWithClient());
    }
    // Both lobby lists carry a whole "Keep" entry before their data runs out. The list ends up
    // holding only that entry and nothing from the partial data.
    EXPECT_EQ(lobbyNames(), std::vector<std::string>{"Keep"}); // the whole entries that were there
}

TEST(Connection, DatagramsFromAnotherHostAreIgnored)
{
    FakeGameServer server("127.0.2.10");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));
    // Same loopback network but a different address, so the client must filter by source address
    // and not just by port.
    const std::string stranger = "127.0.2.201";

    ASSERT_TRUE(server.sendToClientFrom(stranger, validPong()));
    ASSERT_TRUE(server.sendToClientFrom(stranger, wire::message(wire::Ping)));
    ASSERT_TRUE(server.sendToClientFrom(
        stranger, std::move(wire::message(wire::LobbyList).u16(1).string("Fake").u16(0).boolean(true))));
    ASSERT_TRUE(server.syncWithClient());

    // The stranger's Ping gets no Pong, its valid Pong sends no Identify, and its lobby list is
    // not applied.
    EXPECT_EQ(server.count(wire::Pong), 1); // the answer to our own Ping only
    EXPECT_EQ(server.count(wire::Identify), 0);
    EXPECT_FALSE(connection().identified.load());
    EXPECT_TRUE(lobbyNames().empty());

    // The real server's Pong still works afterwards, so the strangers left no lasting effect.
    server.sendToClient(validPong());
    EXPECT_TRUE(server.waitForCount(wire::Identify, 1, 3s));
}

TEST(Connection, ShutdownWhileTheServerIsSilentIsPromptAndEndsWithGoodbye)
{
    FakeGameServer server("127.0.2.11");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));

    const Clock::time_point stopping = Clock::now();
    // Stopping must not wait for a reply from the silent server; it has to finish in under 1.5 s.
    session.stop();
    EXPECT_LT(Clock::now() - stopping, 1500ms);

    // Goodbye is the last datagram, four bytes with no body, and it is sent only once.
    ASSERT_TRUE(server.waitForCount(wire::Goodbye, 1, 2s));
    const std::vector<ReceivedDatagram> all = server.received();
    EXPECT_EQ(all.back().opcode(), wire::Goodbye);
    EXPECT_EQ(all.back().bytes.size(), 4u);
    EXPECT_EQ(server.count(wire::Goodbye), 1);
}

TEST(Connection, AnyDatagramFromTheServerRestartsTheContactClockButNotOneFromAnotherHost)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool fromServer;
    };
    // Malformed, unknown or irrelevant datagrams from the server count as contact; a valid Pong
    // from another host does not.
    const Case cases[] = {
        {"a Pong without the check value", wire::message(wire::Pong).i32(0).bytes(), true},
        {"the state of a player in another lobby", stateOfPlayerElsewhere(9).bytes(), true},
        {"an unknown opcode", wire::Writer().u32(9999).bytes(), true},
        {"a datagram shorter than an opcode", {0, 0}, true},
        {"a valid Pong from another host", validPong().bytes(), false},
    };
    FakeGameServer server("127.0.2.13");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));
    ASSERT_TRUE(server.syncWithClient());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the clock to four seconds since the last contact, so a reset shows as a drop below
        // one second.
        connection().contactClock.setElapsedNanoseconds(4'000'000'000);
        if (c.fromServer) {
            ASSERT_TRUE(server.sendBytesToClient(c.bytes));
            EXPECT_TRUE(eventually([] { return connection().contactClock.elapsedSeconds() < 1.0; }, 2s));
        } else {
            // Taken for the server's, this Pong would send Identify; the clock is read once it had time to.
            ASSERT_TRUE(server.sendToClientFrom("127.0.2.202", validPong()));
            // 300 ms is the time allowed for a mistaken Identify to show up. None may come, and
            // the clock must still read over four seconds.
            EXPECT_FALSE(server.waitForMessage(wire::Identify, 300ms));
            EXPECT_GT(connection().contactClock.elapsedSeconds(), 4.0);
        }
    }
}

// Through a lossy link every Pong may go missing for a while; the match state streaming in at 60 a second
// still shows the server is there.
TEST(Connection, PlayerStatesStreamingInKeepTheLinkWhileNoPongArrives)
{
    // Pings are answered only until the client has identified; after that no Pongs are sent.
    FakeGameServer server("127.0.2.14");
    server.answerPings(true);
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForCount(wire::Identify, 1, 5s));
    connection().clientState.store(ClientState::InLobby);

    server.answerPings(false);
    // The Pongs received so far; none may be added during the streaming phase.
    const std::size_t pongsBefore = static_cast<std::size_t>(server.count(wire::Pong));
    const Clock::time_point until = Clock::now() + 6500ms;
    std::uint64_t sequence = 0;
    bool kept = true;
    // Streams states for 6.5 s at the server's 16 ms pace, longer than the silence that loses
    // contact in the earlier test.
    while (kept && Clock::now() < until) {
        server.sendToClient(stateOfPlayerElsewhere(++sequence));
        std::this_thread::sleep_for(16ms); // the server's pace
        checkLossOfContact();              // the frame loop's check
        // Losing identification or falling back from InLobby ends the loop early and fails the
        // test.
        kept = connection().identified.load() && connection().clientState.load() == ClientState::InLobby;
    }
    EXPECT_TRUE(kept) << "lost contact after " << sequence << " states";
    // The client keeps pinging during the stream, at least three Pings in 6.5 s, though none is
    // answered.
    EXPECT_GE(server.count(wire::Ping), 3) << "the client kept pinging";
    EXPECT_EQ(static_cast<std::size_t>(server.count(wire::Pong)), pongsBefore);
    EXPECT_EQ(server.count(wire::Identify), 1);
}

TEST(Connection, JoinLobbyPingsAtOnceAndCountsAsContact)
{
    FakeGameServer server("127.0.2.12");
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));
    ASSERT_TRUE(server.syncWithClient());

    // Four seconds since the last contact, so a reset is visible.
    connection().contactClock.setElapsedNanoseconds(4'000'000'000);
    const std::size_t from = server.received().size();
    server.sendToClient(std::move(wire::message(wire::JoinLobby).string("L7")));
    // JoinLobby makes the client ping at once, so a new Ping must follow within 900 ms.
    const auto ping = server.waitForMessage(wire::Ping, 900ms, from);
    ASSERT_TRUE(ping);
    EXPECT_TRUE(eventually([] { return connection().contactClock.elapsedSeconds() < 1.0; }, 2s));
}

} // namespace
} // namespace rz
