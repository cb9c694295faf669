// Lobbies of the game logic: list, join, seats and bots, leave, ready and the start countdown.
#include "tests/server/logic_harness.hpp"

#include <gtest/gtest.h>

#include <set>

namespace rz::test {
namespace {

const Endpoint a = clientAt(1), b = clientAt(2);

// Each test builds its own LogicHarness, so these two endpoints carry no state from one test to
// the next. The list is read by index before and after the join, so this test relies on the server
// listing lobbies in the same order each time.
TEST(LobbyLogic, ListsFourLobbiesWithHumanSeatsTakenAndOpenFlags)
{
    LogicHarness h;
    h.identify(a, "demo");
    auto list = h.lobbyList(a);
    ASSERT_EQ(list.size(), 4u);
    // Collecting the names into a set checks that the four entries are distinct, not merely that
    // there are four.
    std::set<std::string> names;
    for (const auto& entry : list) {
        names.insert(entry.name);
        EXPECT_EQ(entry.players, 0);
        EXPECT_TRUE(entry.open);
    }
    EXPECT_EQ(names.size(), 4u);

    h.join(a, list[2].name);
    list = h.lobbyList(a);
    EXPECT_EQ(list[2].players, 1) << "bots do not count: they give up their seats";
    EXPECT_TRUE(list[2].open);
}

// Reads the catalogue directly, with no harness or client, so these rules hold for every lobby
// whichever one a client joins.
TEST(LobbyLogic, TheCatalogueHasTwoClassicAndTwoTreasuryLobbiesOfTheCasualQueue)
{
    int classic = 0, treasury = 0;
    for (const auto& lobby : server::lobbyCatalogue()) {
        classic += lobby.gameMode == wire::GameModeClassic;
        treasury += lobby.gameMode == wire::GameModeTreasury;
        EXPECT_EQ(lobby.queueType, 768u);
        EXPECT_FALSE(lobby.powerups.empty());
        EXPECT_LE(lobby.arena.width, 32);
        EXPECT_EQ(lobby.arena.height, lobby.arena.width) << lobby.name << ": the client draws every arena square";
        // One cell per square. For Gem Vault, 28 by 28 (see the join test below), that is 784
        // cells.
        EXPECT_EQ(lobby.arena.cells.size(), std::size_t(lobby.arena.width) * lobby.arena.height);
    }
    EXPECT_EQ(classic, 2);
    EXPECT_EQ(treasury, 2);
}

TEST(LobbyLogic, JoinAnswersIdRosterReadyAndTheFullLobbyState)
{
    LogicHarness h;
    h.identify(a, "demo");
    const Outbox out = h.join(a, "Gem Vault");
    const auto datagrams = sentTo(out, a);
    // The indices below depend on a fixed order: join answer, roster, ready list, full match
    // state, then the welcome chat.
    ASSERT_GE(datagrams.size(), 5u);

    // Gem Vault is catalogue entry 2 and answers with id RZ-201. Gear Hoard answers with RZ-202 in
    // the roster test.
    EXPECT_EQ(readJoinLobby(datagrams[0]), "RZ-201");

    const auto roster = readRoster(datagrams[1]);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->lobbyId, "RZ-201");
    ASSERT_EQ(roster->entries.size(), 5u) << "four bots fill the lobby";
    EXPECT_EQ(roster->entries[0].name, "demo");
    EXPECT_EQ(roster->entries[0].userId, 1);
    EXPECT_FALSE(roster->entries[0].ready);
    std::set<std::string> botNames;
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(roster->entries[i].name.rfind("bot", 0), 0u) << "named after a bot account";
        // A bot's user id is 100 plus the number after "bot", so "bot7" must carry id 107.
        // substr(3) drops the three-letter prefix before stoi.
        EXPECT_EQ(roster->entries[i].userId, 100 + std::stoi(roster->entries[i].name.substr(3)));
        EXPECT_TRUE(roster->entries[i].ready) << "bots are ready at once";
        botNames.insert(roster->entries[i].name);
    }
    EXPECT_EQ(botNames.size(), 4u);

    const auto readyList = readReadyList(datagrams[2]);
    ASSERT_TRUE(readyList);
    EXPECT_EQ(readyList->lobbyId, "RZ-201");
    ASSERT_EQ(readyList->entries.size(), 5u);
    EXPECT_FALSE(readyList->entries[0].ready);

    const auto state = readMatchUpdate(datagrams[3]);
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->complete);
    EXPECT_EQ(state->lobbyId, "RZ-201");
    for (std::int32_t key : {0, 1, 3, 4, 7, 8, 9, 10, 256, 257})
        EXPECT_TRUE(state->has(key)) << "key " << key;
    EXPECT_EQ(state->gameMode, 513u);
    EXPECT_EQ(state->queueType, 768u);
    EXPECT_EQ(state->powerups, server::lobbyCatalogue()[2].powerups);
    EXPECT_EQ(state->gridWidth, 28);
    EXPECT_EQ(state->gridHeight, 28);
    EXPECT_EQ(state->cells, server::lobbyCatalogue()[2].arena.cells);
    EXPECT_EQ(state->teamBases.size(), 5u);
    EXPECT_EQ(state->flamePoints.size(), 2u);
    // Ten gem slots, none of them filled before a match starts.
    EXPECT_EQ(state->gemSlots, std::vector<bool>(10, false));
    ASSERT_EQ(state->teams.size(), 5u);
    // Teams are keyed by member name, one entry for each of the five seats.
    for (const auto& [name, team] : state->teams)
        EXPECT_EQ(team, -1) << name << " has no team before the match";
    EXPECT_FALSE(state->countdownFlag);
    EXPECT_EQ(state->phase, wire::MatchPhase::Lobby);
    EXPECT_EQ(state->keys.back(), 3) << "the phase comes last, after the rules it applies to";

    const auto welcome = readChat(datagrams[4]);
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->sender, "$server");
    EXPECT_NE(welcome->text.find("Gem Vault"), std::string::npos);
}

TEST(LobbyLogic, ABotGivesUpItsSeatAndEveryMemberHearsOfIt)
{
    LogicHarness h;
    h.identify(a, "demo");
    h.identify(b, "demo2");
    h.join(a, "Cinder Hall");
    const Outbox out = h.join(b, "Cinder Hall");

    const auto rosterForA = lastRosterTo(out, a);
    ASSERT_TRUE(rosterForA);
    ASSERT_EQ(rosterForA->entries.size(), 5u);
    EXPECT_EQ(rosterForA->entries[0].name, "demo") << "seats keep their places";
    EXPECT_EQ(rosterForA->entries[4].name, "demo2") << "the newcomer takes the last bot's seat";
    // Already a member, a receives only the roster change, the ready list and a server chat line.
    // It gets no join answer and no full state.
    EXPECT_EQ(opcodesTo(out, a), (std::vector<std::uint32_t>{wire::Roster, wire::Ready, wire::Chat}));
    EXPECT_EQ(chatsTo(out, a).at(0).sender, "$server");
    // Index 0 is Cinder Hall: five seats less two humans leaves three bots.
    EXPECT_EQ(h.logic.lobbies()[0].botCount(), 3u);
}

TEST(LobbyLogic, AFullLobbyOrARunningOneRefusesWithoutAnswer)
{
    LogicHarness h;
    // Five humans fill every seat of Ember Court, which is index 1, so no bot remains.
    for (int i = 1; i <= 5; ++i) {
        h.identify(clientAt(i), i == 1 ? "demo" : "demo" + std::to_string(i));
        h.join(clientAt(i), "Ember Court");
    }
    EXPECT_EQ(h.logic.lobbies()[1].humanCount(), 5u);
    EXPECT_EQ(h.logic.lobbies()[1].botCount(), 0u);
    EXPECT_FALSE(h.lobbyList(clientAt(1))[1].open);
    EXPECT_EQ(h.lobbyList(clientAt(1))[1].players, 5);

    h.identify(clientAt(6), "demo6");
    // An empty outbox means the sixth client gets no answer at all, not a refusal message.
    EXPECT_TRUE(h.join(clientAt(6), "Ember Court").empty());

    // A lobby whose match runs: everyone ready, countdown over.
    h.identify(clientAt(7), "");
    h.join(clientAt(7), "Cinder Hall"); // a guest changes nothing
    // Registers a further account in the harness so that client 8 can identify as demo7.
    h.accounts.addHuman(7, "demo7", "demo7", "Demo 7");
    h.identify(clientAt(8), "demo7");
    h.join(clientAt(8), "Cinder Hall");
    // Client 8 is the only human seated in Cinder Hall, so its ready alone starts the countdown.
    // Passing countdownMs by 100 ms then starts the match.
    h.ready(clientAt(8), true);
    h.advance(h.settings.countdownMs + 100);
    ASSERT_EQ(h.logic.lobbies()[0].phase(), wire::MatchPhase::Running);
    EXPECT_FALSE(h.lobbyList(clientAt(6))[0].open);
    EXPECT_TRUE(h.join(clientAt(6), "Cinder Hall").empty());
    // An unknown lobby name is met with the same silence.
    EXPECT_TRUE(h.join(clientAt(6), "No Such Lobby").empty());
}

TEST(LobbyLogic, LeaveAnswersAndTellsTheOthers)
{
    LogicHarness h;
    h.identify(a, "demo");
    h.identify(b, "demo2");
    h.join(a, "Cinder Hall");
    h.join(b, "Cinder Hall");
    const Outbox out = h.send(b, request(wire::LeaveLobby));
    // The leaver's only answer is the LeaveLobby echo.
    EXPECT_EQ(opcodesTo(out, b), (std::vector<std::uint32_t>{wire::LeaveLobby}));
    const auto roster = lastRosterTo(out, a);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->entries.size(), 5u) << "a bot takes the seat again";
    const auto lines = chatsTo(out, a);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].sender, "$server");
    // The chat names the leaver by the display name "Demo 2", not by the login "demo2".
    EXPECT_NE(lines[0].text.find("Demo 2"), std::string::npos);

    // The last human out: the bots go too, and the lobby is empty again.
    h.send(a, request(wire::LeaveLobby));
    EXPECT_EQ(h.logic.lobbies()[0].members().size(), 0u);
    // Leaving when not in a lobby still answers, so the client can return to its menu.
    EXPECT_EQ(opcodesTo(h.send(a, request(wire::LeaveLobby)), a), (std::vector<std::uint32_t>{wire::LeaveLobby}));
}

TEST(LobbyLogic, RosterRequestAnswersTheCurrentRoster)
{
    LogicHarness h;
    h.identify(a, "demo");
    auto current = request(wire::Roster);
    current.string("CURRENT");
    // The same request gets no answer before the client has joined a lobby.
    EXPECT_TRUE(h.send(a, current).empty()) << "not in a lobby";
    h.join(a, "Gear Hoard");
    const Outbox out = h.send(a, current);
    // Exactly one datagram: the roster, and nothing else.
    ASSERT_EQ(out.size(), 1u);
    const auto roster = readRoster(out[0].bytes);
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->lobbyId, "RZ-202");
    EXPECT_EQ(roster->entries.size(), 5u);
}

TEST(LobbyLogic, BotsAreDrawnFromTheSeededAccountsAndNeverSitTwice)
{
    LogicHarness h;
    std::set<std::string> seated;
    // One human in each catalogue lobby leaves four bot seats in each. Four lobbies times four
    // bots gives the 16 names checked below.
    for (int i = 1; i <= 4; ++i) {
        h.identify(clientAt(i), i == 1 ? "demo" : "demo" + std::to_string(i));
        h.join(clientAt(i), server::lobbyCatalogue()[i - 1].name);
    }
    for (const auto& lobby : h.logic.lobbies())
        for (const auto& member : lobby.members())
            if (member.bot) {
                // insert returns false in second when the name is already in the set, which
                // catches a bot seated in two lobbies.
                EXPECT_TRUE(seated.insert(member.userName).second) << member.userName << " sits twice";
            }
    EXPECT_EQ(seated.size(), 16u);
}

TEST(LobbyLogic, TheSameSeedSeatsTheSameBots)
{
    const auto botsOf = [](std::uint32_t seed) {
        // Only the seed differs from the quiet settings, so the seed alone must fix which bots
        // sit.
        server::GameSettings settings = quietSettings();
        settings.seed = seed;
        LogicHarness h(settings);
        h.identify(a, "demo");
        // Names are compared in roster order, so the seed fixes the seating order as well as the
        // choice of bots.
        return lastRosterTo(h.join(a, "Cinder Hall"), a)->entries;
    };
    const auto first = botsOf(11), again = botsOf(11);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].name, again[i].name);
}

TEST(LobbyLogic, ReadyIsBroadcastAndAllHumansReadyStartsTheCountdown)
{
    LogicHarness h;
    h.identify(a, "demo");
    h.identify(b, "demo2");
    h.join(a, "Cinder Hall");
    h.join(b, "Cinder Hall");

    Outbox out = h.ready(a, true);
    for (const Endpoint& member : {a, b}) {
        // The ready list is the first datagram each member receives. Entry 4 is b, who took the
        // last bot's seat and is not ready yet.
        const auto list = readReadyList(sentTo(out, member).at(0));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->entries[0].ready);
        EXPECT_FALSE(list->entries[4].ready);
    }
    EXPECT_TRUE(matchUpdatesTo(out, a).empty()) << "one human is not ready yet";

    out = h.ready(b, true);
    for (const Endpoint& member : {a, b}) {
        const auto updates = matchUpdatesTo(out, member);
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_TRUE(updates[0].countdownFlag);
        // The default countdown is 10000 ms; fast mode cuts it to 1000. This update carries only
        // keys 1 and 2, not the full state.
        EXPECT_EQ(updates[0].timerMs, 10000u);
        EXPECT_EQ(updates[0].keys, (std::vector<std::int32_t>{1, 2}));
    }

    // Un-ready cancels; ready again restarts.
    out = h.ready(b, false);
    auto updates = matchUpdatesTo(out, a);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FALSE(updates[0].countdownFlag);
    EXPECT_TRUE(updates[0].has(1));
    h.ready(b, true);

    // A leave cancels too; the one left is ready, so it starts afresh.
    out = h.send(b, request(wire::LeaveLobby));
    updates = matchUpdatesTo(out, a);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_FALSE(updates[0].countdownFlag);
    EXPECT_TRUE(updates[1].countdownFlag);

    // A newcomer is not ready: the countdown stops for it.
    out = h.join(b, "Cinder Hall");
    updates = matchUpdatesTo(out, a);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_FALSE(updates[0].countdownFlag);
}

TEST(LobbyLogic, FastModeShortensTheCountdownTenfold)
{
    // The 1000 ms countdown and 18000 ms classic match are a tenth of the defaults used elsewhere
    // here (10000 and 180000).
    const auto settings = server::GameSettings::make(true, 1);
    EXPECT_EQ(settings.countdownMs, 1000);
    EXPECT_EQ(settings.classicMatchMs, 18000);
    EXPECT_EQ(settings.treasuryMatchMs, 30000);
    EXPECT_EQ(settings.silenceTimeoutMs, 20000) << "the client's pings keep their pace";

    server::GameSettings shortSilence;
    // Here a 1000 ms timeout gives a 100 ms ping interval.
    shortSilence.setSilenceTimeout(1000);
    EXPECT_EQ(shortSilence.silenceTimeoutMs, 1000);
    EXPECT_EQ(shortSilence.pingIntervalMs, 100) << "pinged often enough to answer in time";
}

TEST(LobbyLogic, TheCountdownRunsIntoTheMatchAndThePlaceholderReturnsToTheLobby)
{
    LogicHarness h;
    h.identify(a, "demo");
    h.join(a, "Cinder Hall");
    h.ready(a, true);

    // 100 ms before the countdown ends nothing is sent. The following 200 ms cross the end and
    // start the match.
    Outbox out = h.advance(h.settings.countdownMs - 100);
    EXPECT_TRUE(matchUpdatesTo(out, a).empty());
    out = h.advance(200);
    auto updates = matchUpdatesTo(out, a);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].phase, wire::MatchPhase::Running);
    EXPECT_TRUE(updates[0].has(1));
    EXPECT_FALSE(updates[0].countdownFlag);
    // The default match length, 180000 ms, also ends the placeholder match below.
    EXPECT_EQ(updates[0].timerMs, 180000u);
    EXPECT_EQ(h.logic.lobbies()[0].phase(), wire::MatchPhase::Running);

    out = h.advance(180000, 500);
    updates = matchUpdatesTo(out, a);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].phase, wire::MatchPhase::Lobby);
    EXPECT_EQ(h.logic.lobbies()[0].phase(), wire::MatchPhase::Lobby);
    const auto roster = lastRosterTo(out, a);
    ASSERT_TRUE(roster);
    EXPECT_FALSE(roster->entries[0].ready) << "humans ready up again for the next match";
    // Entry 1 is a bot, which stays ready across matches, while the human must ready up again.
    EXPECT_TRUE(roster->entries[1].ready);
}

TEST(LobbyLogic, AMatchModulePlugsInAndReceivesTheMembersInput)
{
    struct Recorded {
        int starts = 0, moves = 0, readies = 0, leaves = 0;
        std::int8_t lastX = 0;
        bool over = false;
    };
    // A shared_ptr lets the test read the counters after the harness takes ownership of the
    // RecordingMatch it creates.
    auto recorded = std::make_shared<Recorded>();
    class RecordingMatch : public server::MatchSession {
    public:
        explicit RecordingMatch(std::shared_ptr<Recorded> r)
            : r(std::move(r))
        {
        }
        void start(server::Lobby&, std::int64_t, Outbox&) override { ++r->starts; }
        // Returning true from tick ends the match. The test flips over near its end to check that.
        bool tick(server::Lobby&, std::int64_t, Outbox&) override { return r->over; }
        void onMove(server::Lobby&, const server::LobbyMember&, std::int8_t x, std::int8_t) override
        {
            ++r->moves;
            r->lastX = x;
        }
        void onReady(server::Lobby&, const server::LobbyMember&, std::int64_t, Outbox&) override { ++r->readies; }
        void onLeave(server::Lobby&, const server::LobbyMember&, std::int64_t, Outbox&) override { ++r->leaves; }
        std::shared_ptr<Recorded> r;
    };
    // The logic calls this factory when a match starts. Each RecordingMatch it makes shares the
    // one Recorded.
    LogicHarness h(quietSettings(), [recorded](const server::Lobby&, const server::GameSettings&) {
        return std::make_unique<RecordingMatch>(recorded);
    });
    h.identify(a, "demo");
    h.identify(b, "demo2");
    h.join(a, "Cinder Hall");
    h.join(b, "Cinder Hall");
    auto move = request(wire::PlayerMove);
    // x is 127, beyond the accepted range, so clamping can be observed.
    move.i8(127).i8(0);
    h.send(a, move);
    EXPECT_EQ(recorded->moves, 0) << "no match runs yet";

    h.ready(a, true);
    h.ready(b, true);
    h.advance(h.settings.countdownMs + 50);
    EXPECT_EQ(recorded->starts, 1);
    h.send(a, move);
    EXPECT_EQ(recorded->moves, 1);
    EXPECT_EQ(recorded->lastX, 100) << "input is clamped to -100..100";
    // During a match a ready goes to the module's onReady rather than to the countdown.
    h.ready(a, true);
    EXPECT_EQ(recorded->readies, 1);
    h.send(b, request(wire::LeaveLobby));
    EXPECT_EQ(recorded->leaves, 1);
    EXPECT_EQ(h.logic.lobbies()[0].members().size(), 4u) << "no bot steps into a running match";

    // From the next tick, tick reports the match over and the lobby returns to the Lobby phase.
    recorded->over = true;
    h.advance(50);
    EXPECT_EQ(h.logic.lobbies()[0].phase(), wire::MatchPhase::Lobby);
    EXPECT_EQ(h.logic.lobbies()[0].members().size(), 5u) << "the freed seat is filled again";
}

TEST(LobbyLogic, TheLastHumanLeavingAbandonsTheMatch)
{
    LogicHarness h;
    h.identify(a, "demo");
    h.join(a, "Cinder Hall");
    h.ready(a, true);
    h.advance(h.settings.countdownMs + 50);
    ASSERT_EQ(h.logic.lobbies()[0].phase(), wire::MatchPhase::Running);
    // Goodbye from the only human, mid-match, must end the match, clear the bots and reopen the
    // lobby.
    h.send(a, request(wire::Goodbye));
    EXPECT_EQ(h.logic.lobbies()[0].phase(), wire::MatchPhase::Lobby);
    EXPECT_EQ(h.logic.lobbies()[0].members().size(), 0u);
    EXPECT_TRUE(h.logic.lobbies()[0].open());
}

} // namespace
} // namespace rz::test
