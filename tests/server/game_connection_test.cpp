// Connections of the game logic: ping, identify, guests, upkeep, and input that must not hurt it.
#include "tests/server/logic_harness.hpp"

#include <gtest/gtest.h>

namespace rz::test {
namespace {

// A Ping needs no Identify: the logic sends one 8-byte Pong back to the sender, carrying the fixed
// check value, and answering it does not make the client known.
TEST(GameConnection, PingIsAnsweredWithTheCheckValueEvenBeforeIdentify)
{
    LogicHarness h;
    const Outbox out = h.send(clientAt(1), request(wire::Ping));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].to, clientAt(1));
    EXPECT_EQ(readPong(out[0].bytes), 13953);
    EXPECT_EQ(out[0].bytes.size(), 8u);
    EXPECT_FALSE(h.logic.knows(clientAt(1)));
}

// Before Identify, lobby, queue, chat, list and leave requests are all dropped without an answer,
// and no seat is taken.
TEST(GameConnection, UnidentifiedSendersHearNothingButPong)
{
    LogicHarness h;
    auto join = request(wire::JoinLobby);
    join.string("Cinder Hall");
    auto queue = request(wire::QueueJoin);
    queue.i32(wire::QueueCasual);
    auto chat = request(wire::Chat);
    chat.string("hello");
    for (const wire::Writer* message : {&join, &queue, &chat}) {
        EXPECT_TRUE(h.send(clientAt(1), *message).empty());
    }
    EXPECT_TRUE(h.send(clientAt(1), request(wire::LobbyList)).empty());
    EXPECT_TRUE(h.send(clientAt(1), request(wire::LeaveLobby)).empty());
    EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 0u);
}

// A known token gets exactly one PlayerStats holding the account id and eight 32-bit counters; the
// last 32 bytes of the expected size are those 8 counters of 4 bytes each. The client becomes
// known.
TEST(GameConnection, IdentifySendsTheAccountsStatistics)
{
    LogicHarness h;
    const Outbox out = h.identify(clientAt(1), "demo");
    ASSERT_EQ(out.size(), 1u);
    const auto stats = readPlayerStats(out[0].bytes);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->accountId, 1u);
    EXPECT_EQ(stats->counters, (std::vector<std::int32_t>{3, 1, 2, 0, 7, 11, 13, 5}));
    EXPECT_EQ(out[0].bytes.size(), 4u + 8u + 32u);
    EXPECT_TRUE(h.logic.knows(clientAt(1)));
}

// An empty token, an unknown token and a bot's name are each handled as a guest: known to the
// logic and shown the four lobbies, but given no statistics, no seat, no queue place and no chat.
TEST(GameConnection, GuestsMayListLobbiesButNeverJoinOrQueue)
{
    struct Case {
        const char* token;
    };
    for (const Case& c : {Case{""}, Case{"no-such-token"}, Case{"bot0"}}) {
        SCOPED_TRACE(c.token);
        LogicHarness h;
        EXPECT_TRUE(h.identify(clientAt(1), c.token).empty()) << "a guest has no statistics";
        EXPECT_TRUE(h.logic.knows(clientAt(1)));
        EXPECT_EQ(h.lobbyList(clientAt(1)).size(), 4u);
        EXPECT_TRUE(h.join(clientAt(1), "Cinder Hall").empty());
        auto queue = request(wire::QueueJoin);
        queue.i32(wire::QueueCasual);
        EXPECT_TRUE(h.send(clientAt(1), queue).empty());
        EXPECT_TRUE(h.chat(clientAt(1), "hi").empty());
        // Advancing 3000 ms yields outgoing datagrams even when the only client is a guest.
        EXPECT_TRUE(h.advance(3000).size() > 0) << "a guest is still pinged";
        EXPECT_EQ(h.logic.queueSize(), 0u);
        EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 0u);
    }
}

TEST(GameConnection, KnownClientsArePingedAndForgottenAfterSilence)
{
    LogicHarness h;
    h.identify(clientAt(1), "demo");
    h.identify(clientAt(2), "demo2");
    h.join(clientAt(1), "Cinder Hall");
    h.join(clientAt(2), "Cinder Hall");
    // Only the clients listed in h.alive answer the logic's pings, so client 1 stays silent from
    // here on.
    h.alive = {clientAt(2)}; // client 1 falls silent

    // Two seconds in, the silent client has been sent a single Ping and nothing else.
    const Outbox firstPings = h.advance(2000);
    EXPECT_EQ(opcodesTo(firstPings, clientAt(1)), (std::vector<std::uint32_t>{wire::Ping}));

    // After 2000 + 18000 = 20000 ms of silence the client is still known; one more second, at
    // 21000 ms, forgets it.
    const Outbox untilSilence = h.advance(18000);
    EXPECT_TRUE(h.logic.knows(clientAt(1))) << "20 s of silence are allowed";
    const Outbox after = h.advance(1000);
    EXPECT_FALSE(h.logic.knows(clientAt(1)));
    EXPECT_TRUE(h.logic.knows(clientAt(2)));
    // Forgetting the client frees its seat, leaving only demo2 as a human, and demo2's last roster
    // no longer names demo.
    EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 1u);
    const auto roster = lastRosterTo(after, clientAt(2));
    ASSERT_TRUE(roster) << "the remaining member sees the seat change";
    for (const auto& entry : roster->entries)
        EXPECT_NE(entry.name, "demo");
    // Nothing at all is sent to the forgotten client.
    EXPECT_TRUE(sentTo(after, clientAt(1)).empty());
}

TEST(GameConnection, GoodbyeForgetsTheClientAndItsSeat)
{
    LogicHarness h;
    h.identify(clientAt(1), "demo");
    auto queue = request(wire::QueueJoin);
    queue.i32(wire::QueueCasual);
    h.send(clientAt(1), queue);
    ASSERT_EQ(h.logic.queueSize(), 1u);
    // Goodbye gets no answer, but it removes the client together with its place in the casual
    // queue.
    EXPECT_TRUE(h.send(clientAt(1), request(wire::Goodbye)).empty());
    EXPECT_FALSE(h.logic.knows(clientAt(1)));
    EXPECT_EQ(h.logic.queueSize(), 0u);
}

TEST(GameConnection, ANewConnectionOfTheSameAccountReplacesTheOld)
{
    LogicHarness h;
    h.identify(clientAt(1), "demo");
    h.join(clientAt(1), "Cinder Hall");
    // The same account identifying from another address drops the old client and its seat, and the
    // new address receives only PlayerStats.
    const Outbox out = h.identify(clientAt(9), "demo");
    EXPECT_FALSE(h.logic.knows(clientAt(1)));
    EXPECT_TRUE(h.logic.knows(clientAt(9)));
    EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 0u) << "the old seat is given up";
    EXPECT_EQ(opcodesTo(out, clientAt(9)), (std::vector<std::uint32_t>{wire::PlayerStats}));
}

TEST(GameConnection, IdentifyingAgainTakesTheClientBackToTheMenu)
{
    LogicHarness h;
    h.identify(clientAt(1), "demo");
    h.join(clientAt(1), "Cinder Hall");
    // Six seconds pass first, so the second Identify comes from a client that has heard nothing
    // for more than five seconds.
    h.advance(6000); // a client identifies again only after more than five seconds of silence from us
    const Outbox out = h.identify(clientAt(1), "demo");
    // A repeated Identify from the same address takes the client out of its lobby first
    // (LeaveLobby), then sends the statistics again.
    EXPECT_EQ(opcodesTo(out, clientAt(1)), (std::vector<std::uint32_t>{wire::LeaveLobby, wire::PlayerStats}));
    EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 0u);
}

TEST(GameConnection, MalformedDatagramsChangeNothing)
{
    // Builds an opcode, a claimed string length and `actualBytes` bytes of 'x', so that the
    // claimed length and the real payload can differ.
    const auto withString = [](wire::Opcode opcode, std::uint32_t claimedLength, std::size_t actualBytes) {
        wire::Writer writer;
        writer.opcode(opcode).u32(claimedLength);
        for (std::size_t i = 0; i < actualBytes; ++i)
            writer.u8('x');
        return writer.bytes();
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"three bytes", {0, 0, 0}},
        {"unknown opcode", request(static_cast<wire::Opcode>(0x7777)).bytes()},
        {"identify without a token", request(wire::Identify).bytes()},
        {"identify with a cut token", withString(wire::Identify, 10, 3)},
        {"identify claiming 4 GB", withString(wire::Identify, 0xFFFFFFFFu, 2)},
        {"identify with an overlong token", withString(wire::Identify, 4000, 4000)},
        {"join without a name", request(wire::JoinLobby).bytes()},
        {"join with a cut name", withString(wire::JoinLobby, 11, 4)},
        {"join with an overlong name", withString(wire::JoinLobby, 600, 600)},
        {"chat without text", request(wire::Chat).bytes()},
        {"ready without a flag", request(wire::Ready).bytes()},
        {"queue without a type", request(wire::QueueJoin).bytes()},
        {"queue of another type",
         [] {
             auto w = request(wire::QueueJoin);
             w.i32(wire::QueueRanked);
             return w.bytes();
         }()},
        {"move without y",
         [] {
             auto w = request(wire::PlayerMove);
             w.i8(5);
             return w.bytes();
         }()},
        {"roster with another word",
         [] {
             auto w = request(wire::Roster);
             w.string("ALL");
             return w.bytes();
         }()},
        {"oversized ping", Bytes(server::MaxDatagramBytes + 1, 0)},
        {"server-only opcode", request(wire::MatchUpdate).bytes()},
    };
    // Each case runs on a fresh harness that has two members in Cinder Hall, so any change to the
    // seats, the queue or the countdown would show in the checks below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicHarness h;
        h.identify(clientAt(2), "demo2");
        h.join(clientAt(2), "Cinder Hall");
        h.identify(clientAt(4), "demo4");
        h.join(clientAt(4), "Cinder Hall");
        const auto membersBefore = h.logic.lobbies()[0].members().size();

        // From a stranger, and from a guest.
        EXPECT_TRUE(h.sendBytes(clientAt(1), c.bytes).empty());
        // Client 3 becomes a guest by identifying with an empty token.
        h.identify(clientAt(3), "");
        EXPECT_TRUE(h.sendBytes(clientAt(3), c.bytes).empty());
        // From a member: nothing reaches the other member.
        EXPECT_TRUE(sentTo(h.sendBytes(clientAt(2), c.bytes), clientAt(4)).empty());

        // The stranger must still be unknown afterwards, so no malformed datagram registers a
        // client.
        EXPECT_FALSE(h.logic.knows(clientAt(1)));
        EXPECT_EQ(h.logic.lobbies()[0].members().size(), membersBefore);
        EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 2u);
        EXPECT_EQ(h.logic.queueSize(), 0u);
        // No countdown may start, as one could if a stray Ready were taken as valid.
        EXPECT_FALSE(h.logic.lobbies()[0].countdownEndsMs.has_value());
    }
}

TEST(GameConnection, TrailingBytesAreIgnored)
{
    LogicHarness h;
    auto ping = request(wire::Ping);
    // Bytes after a complete Ping body do not stop the Pong.
    ping.u32(99).string("extra");
    const Outbox out = h.send(clientAt(1), ping);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(readPong(out[0].bytes), 13953);
}

TEST(GameConnection, TheNumberOfClientsIsBounded)
{
    LogicHarness h;
    // MaxClients + 10 guests identify from distinct addresses; the ten extra ones are not added.
    for (std::size_t i = 0; i < server::MaxClients + 10; ++i)
        h.identify(clientAt(static_cast<int>(100 + i)), "");
    EXPECT_EQ(h.logic.clientCount(), server::MaxClients);
    // Even with the client table full, a Ping from a new address is answered, since answering a
    // Ping does not add a client.
    EXPECT_EQ(h.send(clientAt(5000), request(wire::Ping)).size(), 1u) << "still answers pings";
}

} // namespace
} // namespace rz::test
