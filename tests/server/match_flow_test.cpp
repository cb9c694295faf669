// A match through the game logic, without sockets: the order of messages the client relies on, from the
// round reset at phase 2 to the lobby again, with the statistics in between.
#include "tests/server/match_harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace rz::test {
namespace {

using wire::MatchPhase;

// Uses the short timings (1000 ms countdown, 3000 ms ready wait, 7000 ms rounds, 2000 ms results)
// with a factory that plays the match and records statistics into `records`; lobby() reads the
// first lobby the logic lists.
class MatchFlow : public ::testing::Test {
protected:
    // Seats the demo account in Cinder Hall (Classic) with four bots, readies it and runs the countdown:
    // answers everything sent from then on, the start of phase 2 included.
    Outbox startMatch()
    {
        harness.identify(demo, "demo");
        harness.join(demo, "Cinder Hall");
        harness.ready(demo, true);
        // 1000 ms in 16 ms steps is 62 ticks of 16 and one of 8, ending just as the countdown runs
        // out.
        return harness.advance(settings.countdownMs, 16);
    }
    // The round starts on the next tick after every human is ready again.
    Outbox readyAndStartRound()
    {
        Outbox out = harness.ready(demo, true);
        // 48 ms is three 16 ms ticks, enough for the tick after the ready.
        const Outbox more = harness.advance(48, 16);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    }
    const server::Lobby& lobby() const { return harness.logic.lobbies()[0]; }

    server::GameSettings settings = shortMatchSettings();
    MemoryRecords records;
    LogicHarness harness{settings, server::simulatedMatchFactory(records)};
    Endpoint demo = clientAt(1);
};

// Returns the index of the first matching datagram, or size() when none matches, so
// ASSERT_LT(index, size) checks that one was found.
std::size_t indexWhere(const std::vector<Bytes>& datagrams, const std::function<bool(const Bytes&)>& match)
{
    for (std::size_t i = 0; i < datagrams.size(); ++i)
        if (match(datagrams[i]))
            return i;
    return datagrams.size();
}

bool isRoundReset(const Bytes& datagram)
{
    const auto event = readMatchEvent(datagram);
    return event && event->kind == wire::EventRoundReset;
}

bool isPhase(const Bytes& datagram, wire::MatchPhase phase)
{
    const auto update = readMatchUpdate(datagram);
    return update && update->has(wire::KeyPhase) && update->phase == phase;
}

bool hasTimer(const Outbox& out, const Endpoint& to)
{
    const auto updates = matchUpdatesTo(out, to);
    return std::any_of(updates.begin(), updates.end(), [](const MatchUpdateView& u) { return u.has(wire::KeyTimer); });
}

TEST_F(MatchFlow, PhaseTwoOpensWithARoundResetThenWaitsForTheHumansToReadyAgain)
{
    const std::vector<Bytes> opening = sentTo(startMatch(), demo);
    const std::size_t reset = indexWhere(opening, isRoundReset);
    const std::size_t readyList = indexWhere(opening, [](const Bytes& b) { return readReadyList(b).has_value(); });
    const std::size_t phase2 =
        indexWhere(opening, [](const Bytes& b) { return isPhase(b, wire::MatchPhase::Running); });
    ASSERT_LT(phase2, opening.size());
    // A missing reset gives size(), which fails this order check as well.
    EXPECT_LT(reset, readyList);
    EXPECT_LT(readyList, phase2);
    const wire::ReadyBody readyFlags = *readReadyList(opening[readyList]);
    for (const wire::ReadyEntry& entry : readyFlags.entries)
        EXPECT_EQ(entry.ready, entry.name != "demo") << entry.name << ": humans not ready, bots ready at once";

    const MatchUpdateView start = *readMatchUpdate(opening[phase2]);
    ASSERT_EQ(start.teams.size(), 5u);
    std::multiset<std::int32_t> teams;
    for (const auto& [name, team] : start.teams)
        teams.insert(team);
    // The five team numbers must be 0 to 4, each once.
    EXPECT_EQ(teams, (std::multiset<std::int32_t>{0, 1, 2, 3, 4})) << "one Fireball, four Gearlets";

    // 2000 ms stays inside the 3000 ms ready wait, so nothing starts the round on its own.
    const Outbox waiting = harness.advance(2000, 16);
    EXPECT_FALSE(hasTimer(waiting, demo)) << "the round has not started";
    EXPECT_FALSE(playerMovesTo(waiting, demo).empty()) << "the players are shown at their bases meanwhile";

    const auto updates = matchUpdatesTo(readyAndStartRound(), demo);
    const auto roundStart =
        std::find_if(updates.begin(), updates.end(), [](const MatchUpdateView& u) { return u.has(wire::KeyTimer); });
    ASSERT_NE(roundStart, updates.end());
    // 7000 is classicMatchMs from shortMatchSettings, the whole round ahead.
    EXPECT_EQ(roundStart->timerMs, 7000u);
    EXPECT_TRUE(roundStart->has(wire::KeyCountdownFlag));
    // The flag key is present but false at the round's start.
    EXPECT_FALSE(roundStart->countdownFlag);
}

TEST_F(MatchFlow, TheRoundStartsAfterTheWaitWhenAHumanNeverReadies)
{
    startMatch();
    // 2900 ms stops 100 short of the wait; the next 200 cross it, so the first update must carry
    // the full 7000 ms.
    EXPECT_FALSE(hasTimer(harness.advance(settings.roundReadyWaitMs - 100, 16), demo));
    const auto updates = matchUpdatesTo(harness.advance(200, 16), demo);
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.front().timerMs, 7000u);
}

TEST_F(MatchFlow, EveryTickEachHumanGetsEveryPlayersStateWithAllEffectKeys)
{
    startMatch();
    readyAndStartRound();
    // 1000 ms in 16 ms steps is 63 tick calls, yet the test expects about 60 states per player,
    // one per game step of elapsed time.
    const Outbox second = harness.advance(1000, 16);
    std::map<std::string, std::vector<PlayerMoveView>> byName;
    for (const PlayerMoveView& move : playerMovesTo(second, demo))
        byName[move.name].push_back(move);
    ASSERT_EQ(byName.size(), 5u);
    for (const auto& [name, moves] : byName) {
        EXPECT_NEAR(static_cast<double>(moves.size()), 60.0, 1.0) << name << ": one a tick at 60 Hz";
        for (std::size_t i = 1; i < moves.size(); ++i)
            EXPECT_GT(moves[i].state.sequence, moves[i - 1].state.sequence) << name;
        for (const PlayerMoveView& move : moves) {
            std::set<std::uint16_t> keys;
            for (const auto& [key, value] : move.effects)
                keys.insert(key);
            // Every move carries exactly effect keys 0, 1, 2, 3 and 7, and names lobby RZ-101.
            ASSERT_EQ(keys, (std::set<std::uint16_t>{0, 1, 2, 3, 7})) << name;
            EXPECT_EQ(move.lobbyId, "RZ-101");
        }
    }
}

TEST_F(MatchFlow, TheTimeLeftIsSentAgainEverySecondOnWholeSeconds)
{
    startMatch();
    readyAndStartRound();
    std::vector<std::uint64_t> timers;
    for (const MatchUpdateView& update : matchUpdatesTo(harness.advance(6500, 16), demo))
        if (update.has(wire::KeyTimer))
            timers.push_back(update.timerMs);
    EXPECT_EQ(timers, (std::vector<std::uint64_t>{6000, 5000, 4000, 3000, 2000, 1000}));
}

TEST_F(MatchFlow, InputsMoveOnlyAReadyHumansPlayer)
{
    startMatch();
    // 3050 ms passes the 3000 ms wait, so the round starts while demo is still not ready.
    harness.advance(settings.roundReadyWaitMs + 50, 16); // the round starts without demo's ready
    const auto positionOfDemo = [&](const Outbox& out) {
        const auto moves = playerMovesTo(out, demo);
        const auto last =
            std::find_if(moves.rbegin(), moves.rend(), [](const PlayerMoveView& m) { return m.name == "demo"; });
        // Searches backwards so the latest of demo's states in this outbox is returned.
        return last->state;
    };
    const auto holdRight = [&](int ms) {
        Outbox all;
        // One rightward input per 16 ms tick: 400 ms is 25 inputs.
        for (int done = 0; done < ms; done += 16) {
            harness.send(demo, wire::playerMoveRequest(100, 0));
            const Outbox out = harness.advance(16, 16);
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    const auto before = positionOfDemo(harness.advance(50, 16));
    const auto ignored = positionOfDemo(holdRight(400));
    EXPECT_EQ(ignored.x, before.x) << "not ready: its input is ignored";

    harness.ready(demo, true);
    const auto moved = positionOfDemo(holdRight(400));
    // After the ready the same 25 inputs move x by more than 2000.
    EXPECT_GT(moved.x - before.x, 2000) << "more than 20 units to the right";
}

TEST_F(MatchFlow, AMatchEndsWithResultsStatisticsAndThenTheLobby)
{
    startMatch();
    readyAndStartRound();
    // 7050 ms runs past the 7000 ms round into results.
    const Outbox end = harness.advance(7000 + 50, 16);
    const auto updates = matchUpdatesTo(end, demo);
    const auto results = std::find_if(updates.begin(), updates.end(),
                                      [](const MatchUpdateView& u) { return u.phase == wire::MatchPhase::Results; });
    ASSERT_NE(results, updates.end());
    ASSERT_TRUE(results->has(wire::KeyWinner));
    EXPECT_TRUE(results->winner == 1 || results->winner == 2);
    // 2000 is resultsMs, the time results are shown.
    EXPECT_EQ(results->timerMs, 2000u);
    EXPECT_EQ(lobby().phase(), wire::MatchPhase::Running) << "phase 3 is still the match's";

    ASSERT_EQ(records.batches.size(), 1u) << "one transaction for the match";
    const auto& deltas = records.batches[0];
    ASSERT_EQ(deltas.size(), 5u) << "every member";
    int fireballs = 0;
    for (const server::StatisticsDelta& delta : deltas) {
        EXPECT_EQ(delta.add.gearletGames + delta.add.fireballGames, 1);
        fireballs += delta.add.fireballGames;
        const bool won = delta.add.gearletWins + delta.add.fireballWins == 1;
        // With winner 1, exactly the member with fireballGames 1 has one win; with winner 2,
        // exactly the four others each have one.
        EXPECT_EQ(won, (delta.add.fireballGames == 1) == (results->winner == 1));
    }
    EXPECT_EQ(fireballs, 1);

    std::optional<StatsView> stats;
    for (const Bytes& bytes : sentTo(end, demo))
        if (auto view = readPlayerStats(bytes))
            stats = view;
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->accountId, 1u);
    const server::Statistics& total = records.totals[1];
    // The counters must match the recorded totals in Statistics' field order: gearlet and fireball
    // games, their wins, then kills, gems, powerups and deaths.
    EXPECT_EQ(stats->counters,
              (std::vector<std::int32_t>{total.gearletGames, total.fireballGames, total.gearletWins, total.fireballWins,
                                         total.kills, total.gemsCollected, total.powerupsCollected, total.deaths}));

    // 2050 ms runs past the 2000 ms results into phase 1.
    const std::vector<Bytes> closing = sentTo(harness.advance(2000 + 50, 16), demo);
    const std::size_t reset = indexWhere(closing, isRoundReset);
    const std::size_t phase1 = indexWhere(closing, [](const Bytes& b) { return isPhase(b, wire::MatchPhase::Lobby); });
    ASSERT_LT(phase1, closing.size());
    EXPECT_LT(reset, phase1);
    const std::size_t readyAfter =
        indexWhere(closing, [&](const Bytes& b) { return &b > &closing[phase1] && readReadyList(b).has_value(); });
    ASSERT_LT(readyAfter, closing.size()) << "a Ready list follows phase 1";
    const wire::ReadyBody readyFlags = *readReadyList(closing[readyAfter]);
    for (const wire::ReadyEntry& entry : readyFlags.entries)
        EXPECT_EQ(entry.ready, entry.name != "demo") << entry.name;
    // No player state is sent in these 2050 ms.
    EXPECT_TRUE(
        std::none_of(closing.begin(), closing.end(), [](const Bytes& b) { return readPlayerMove(b).has_value(); }));
    EXPECT_EQ(lobby().phase(), wire::MatchPhase::Lobby);
}

TEST_F(MatchFlow, SequencesKeepRisingIntoTheNextMatch)
{
    startMatch();
    const auto first =
        playerMovesTo(harness.advance(settings.roundReadyWaitMs + 7000 + settings.resultsMs + 100, 16), demo);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(lobby().phase(), wire::MatchPhase::Lobby);

    harness.ready(demo, true);
    const auto second = playerMovesTo(harness.advance(settings.countdownMs + 100, 16), demo);
    ASSERT_FALSE(second.empty());
    // The second match's first sequence must exceed the first match's last, so sequences are not
    // reset between matches.
    EXPECT_GT(second.front().state.sequence, first.back().state.sequence);
}

TEST_F(MatchFlow, ARosterDuringTheMatchIsFollowedAtOnceByTheTeams)
{
    const Endpoint other = clientAt(2);
    harness.identify(demo, "demo");
    harness.identify(other, "demo2");
    harness.join(demo, "Cinder Hall");
    harness.join(other, "Cinder Hall");
    harness.ready(demo, true);
    harness.ready(other, true);
    harness.advance(settings.countdownMs + 100, 16);
    ASSERT_EQ(lobby().phase(), wire::MatchPhase::Running);

    const auto rosterThenTeams = [](const std::vector<Bytes>& datagrams) {
        const std::size_t roster = indexWhere(datagrams, [](const Bytes& b) { return readRoster(b).has_value(); });
        // roster + 1 >= size covers both no roster (index equals size) and a roster as the last
        // datagram.
        if (roster + 1 >= datagrams.size())
            return false;
        const auto next = readMatchUpdate(datagrams[roster + 1]);
        return next && next->has(wire::KeyTeams) && next->teams.size() == readRoster(datagrams[roster])->entries.size();
    };
    EXPECT_TRUE(rosterThenTeams(sentTo(harness.send(demo, wire::rosterRequest()), demo)));
    // Another member leaving mid-match must send demo a roster followed by the teams.
    EXPECT_TRUE(rosterThenTeams(sentTo(harness.send(other, wire::leaveLobbyRequest()), demo)));
}

TEST_F(MatchFlow, TheSameSeedAndInputsGiveTheSameMessages)
{
    const auto play = [](MemoryRecords& records) {
        LogicHarness run(shortMatchSettings(), server::simulatedMatchFactory(records));
        const Endpoint client = clientAt(1);
        run.identify(client, "demo");
        run.join(client, "Gem Vault");
        run.ready(client, true);
        // The 1000 ms countdown plus 3100 ms passes the 3000 ms ready wait, so the round runs
        // without a second ready.
        Outbox all = run.advance(1000 + 3100, 16);
        for (int i = 0; i < 200; ++i) {
            // x cycles through -90, -60, -30, 0, 30, 60, 90 as i % 7 goes 0 to 6.
            run.send(client, wire::playerMoveRequest(static_cast<std::int8_t>(i % 7 * 30 - 90), 40));
            const Outbox out = run.advance(16, 16);
            all.insert(all.end(), out.begin(), out.end());
        }
        return sentTo(all, client);
    };
    MemoryRecords first, second;
    const auto a = play(first);
    EXPECT_GT(a.size(), 1000u);
    // Each run builds its own harness and records with seed 7 from quietSettings, so the two
    // outputs must match byte for byte.
    EXPECT_EQ(a, play(second));
}

} // namespace
} // namespace rz::test
