// The game logic through a link that loses, duplicates and reorders datagrams: the lobby's state is heard again
// every second, a repeated request is answered again, and nothing a client sent twice or out of order counts twice.
#include "tests/server/match_harness.hpp"

#include <gtest/gtest.h>

namespace rz::test {
namespace {

// Reads the first four bytes of each datagram to this endpoint as its opcode; shorter datagrams
// never match, and each match adds one.
int countOf(const Outbox& out, const Endpoint& to, wire::Opcode opcode)
{
    int count = 0;
    for (const Bytes& bytes : sentTo(out, to))
        count += bytes.size() >= 4 && wire::Reader(bytes.data(), bytes.size()).u32() == opcode;
    return count;
}

// A 1000 ms state repeat turns on what quietSettings leaves off, and a 3000 ms countdown leaves
// two whole seconds, 2000 and 1000, to be repeated before phase 2.
server::GameSettings repeatingSettings()
{
    server::GameSettings settings = shortMatchSettings();
    settings.stateRepeatMs = 1000;
    settings.countdownMs = 3000;
    return settings;
}

class LossyLink : public ::testing::Test {
protected:
    // Each datagram arrives twice, the second copy after the next datagram: duplicated and reordered.
    Outbox deliverTwice(const std::vector<wire::Writer>& messages)
    {
        Outbox all;
        const auto take = [&](const Outbox& out) { all.insert(all.end(), out.begin(), out.end()); };
        // For messages A, B, C the sends are A, B, A, C, B, C: every message twice, each late copy
        // after the next message's first. At least one message is needed, since the last one is
        // sent again after the loop.
        for (std::size_t i = 0; i < messages.size(); ++i) {
            take(harness.send(demo, messages[i]));
            if (i > 0)
                take(harness.send(demo, messages[i - 1]));
        }
        take(harness.send(demo, messages.back()));
        return all;
    }

    server::GameSettings settings = repeatingSettings();
    MemoryRecords records;
    // Declared after settings and records, which it is built from, so both exist first.
    LogicHarness harness{settings, server::simulatedMatchFactory(records)};
    Endpoint demo = clientAt(1);
};

TEST_F(LossyLink, EveryMemberHearsTheLobbysStateEverySecondAndAMatchsWithoutARoster)
{
    harness.identify(demo, "demo");
    harness.join(demo, "Cinder Hall");
    // 3000 ms at a 1000 ms repeat, so at least three of each kind of lobby state.
    const Outbox lobby = harness.advance(3000, 16);
    EXPECT_GE(countOf(lobby, demo, wire::Roster), 3);
    EXPECT_GE(countOf(lobby, demo, wire::Ready), 3);
    int phases = 0;
    for (const MatchUpdateView& update : matchUpdatesTo(lobby, demo))
        phases += update.has(wire::KeyPhase) && update.phase == wire::MatchPhase::Lobby && !update.countdownFlag;
    EXPECT_GE(phases, 3);

    harness.ready(demo, true);
    std::vector<std::uint64_t> countdown;
    // 2900 ms stops short of the 3000 ms countdown, so only the 2000 and 1000 repeats fall inside.
    for (const MatchUpdateView& update : matchUpdatesTo(harness.advance(settings.countdownMs - 100, 16), demo))
        if (update.has(wire::KeyTimer))
            countdown.push_back(update.timerMs);
    EXPECT_EQ(countdown, (std::vector<std::uint64_t>{2000, 1000})) << "repeated on whole seconds of the countdown";

    harness.advance(200, 16); // phase 2
    const Outbox match = harness.advance(3000, 16);
    EXPECT_EQ(countOf(match, demo, wire::Roster), 0) << "a Roster would rebuild the players without their teams";
    EXPECT_GE(countOf(match, demo, wire::Ready), 3);
    int withTeams = 0;
    for (const MatchUpdateView& update : matchUpdatesTo(match, demo))
        withTeams += update.has(wire::KeyTeams) && update.has(wire::KeyPhase)
            && update.phase == wire::MatchPhase::Running && update.teams.size() == 5;
    EXPECT_GE(withTeams, 3);
}

TEST_F(LossyLink, RepeatedRequestsAreAnsweredAgainAndASoonRepeatedIdentifyKeepsTheSeat)
{
    harness.identify(demo, "demo");
    // A single message goes out twice: the loop sends it once and the line after the loop once
    // more; both are answered but it is queued once.
    const Outbox queued = deliverTwice({wire::queueJoinRequest(wire::QueueCasual)});
    EXPECT_EQ(countOf(queued, demo, wire::QueueJoin), 2);
    EXPECT_EQ(harness.logic.queueSize(), 1u);
    // Within one second of clock the queue places demo, answering with exactly one JoinLobby.
    ASSERT_EQ(countOf(harness.advance(1000, 16), demo, wire::JoinLobby), 1);

    // The placement was lost on the way: the client asks again and hears it again, still seated once.
    const Outbox again = harness.send(demo, wire::queueJoinRequest(wire::QueueCasual));
    EXPECT_EQ(countOf(again, demo, wire::JoinLobby), 1);
    EXPECT_EQ(countOf(again, demo, wire::Roster), 1);
    EXPECT_EQ(harness.logic.queueSize(), 0u);

    // The Identify that started it all, duplicated and late: answered, the seat kept.
    const Outbox identified = harness.identify(demo, "demo");
    EXPECT_EQ(countOf(identified, demo, wire::PlayerStats), 1);
    EXPECT_EQ(countOf(identified, demo, wire::LeaveLobby), 0);
    int seated = 0;
    // Humans are summed over every lobby so a second seat anywhere would show.
    for (const server::Lobby& lobby : harness.logic.lobbies())
        seated += static_cast<int>(lobby.humanCount());
    EXPECT_EQ(seated, 1);
}

TEST_F(LossyLink, DuplicatedAndReorderedDatagramsNeverCountTwice)
{
    harness.identify(demo, "demo");
    harness.identify(clientAt(2), "demo2");
    harness.send(clientAt(2), wire::joinLobbyRequest("Cinder Hall"));
    // Sends Join, Ready, Join, Chat, Ready, Chat.
    deliverTwice({wire::joinLobbyRequest("Cinder Hall"), wire::readyRequest(true),
                  std::move(wire::message(wire::Chat).string("gg"))});
    const server::Lobby& lobby = harness.logic.lobbies()[0];
    ASSERT_EQ(lobby.humanCount(), 2u);
    // An unset countdownEndsMs means no countdown has begun.
    EXPECT_FALSE(lobby.countdownEndsMs) << "demo2 is not ready yet: demo's repeated Ready started nothing";
    int demos = 0;
    for (const server::LobbyMember& member : lobby.members())
        demos += member.userName == "demo";
    EXPECT_EQ(demos, 1);

    // Play the match through: demo2 readies too, moves and readies arrive twice and out of order throughout.
    harness.send(clientAt(2), wire::readyRequest(true));
    harness.advance(settings.countdownMs + 50, 16);
    // At most 60 rounds of 500 ms, stopping as soon as the lobby is back in phase 1; each round
    // sends demo's ready and move twice and out of order.
    for (int i = 0; i < 60 && lobby.phase() != wire::MatchPhase::Lobby; ++i) {
        deliverTwice(
            {wire::readyRequest(true), wire::playerMoveRequest(static_cast<std::int8_t>(i % 2 ? 100 : -100), 50)});
        harness.send(clientAt(2), wire::readyRequest(true));
        harness.advance(500, 16);
    }
    ASSERT_EQ(lobby.phase(), wire::MatchPhase::Lobby) << "the match did not end";
    ASSERT_EQ(records.batches.size(), 1u) << "one match, its statistics saved once";
    // Account 1 is demo's; over one match it must have played exactly one game.
    const server::Statistics& demoTotals = records.totals[1];
    EXPECT_EQ(demoTotals.gearletGames + demoTotals.fireballGames, 1);
    std::int32_t gems = 0;
    for (const auto& delta : records.batches[0])
        gems += delta.add.gemsCollected;
    EXPECT_LE(gems, 10);
}

} // namespace
} // namespace rz::test
