// One match session on its own lobby, with the world arranged by hand: what its messages say about pick-ups,
// hits, effects and docking.
#include "tests/server/match_harness.hpp"

#include <gtest/gtest.h>

namespace rz::test {
namespace {

using namespace server::rules;

// Seats the human "demo" at the player endpoint and four ready bots with account ids 100 to 103.
// It then starts the match at clock 0, readies the human and runs 50 ms so the round is under way.
// Finally it empties the world's player list so that each test seats its own players.
class MatchSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        server::LobbyMember human;
        human.userName = "demo";
        human.accountId = 1;
        human.endpoint = player;
        lobby.seatHuman(human);
        for (int i = 0; i < 4; ++i) {
            server::LobbyMember bot;
            bot.userName = "bot" + std::to_string(i);
            bot.accountId = 100 + i;
            bot.bot = true;
            bot.ready = true;
            lobby.seatBot(bot);
        }
        lobby.setPhase(wire::MatchPhase::Running);
        match = std::make_unique<server::SimulatedMatch>(lobby, settings, records, history);
        Outbox ignored;
        // The messages produced by start go to a throwaway outbox, so no test sees them.
        match->start(lobby, 0, ignored);
        // The human is marked ready only after start, on the lobby member found by its endpoint.
        lobby.findHuman(player)->ready = true;
        tick(50);                // the round starts
        world().players.clear(); // the tests seat their own players
        // add hands back a reference to the vector's last element. Reserving room for 8 keeps
        // those references valid while a test seats up to 8 players, since no later push_back has
        // to reallocate.
        world().players.reserve(8);
    }

    server::SimWorld& world() { return match->world(); }
    // Team 0 gets the Fireball radius and a flame cooldown of 1 << 30, so it does not burst its
    // flame within a test's few ticks. Every other team gets the Gearlet radius and no cooldown.
    server::SimPlayer& add(const std::string& name, int team, server::SimVec at)
    {
        server::SimPlayer p;
        p.name = name;
        p.team = team;
        p.radius = team == 0 ? FireballRadius : GearletRadius;
        p.flameCooldown = team == 0 ? 1 << 30 : 0;
        world().players.push_back(p);
        world().players.back().position = at;
        return world().players.back();
    }
    // Moves the lobby clock on in server-sized ticks.
    Outbox tick(std::int64_t ms)
    {
        // Advances in steps of at most 16 ms, the last step taking the remainder, and gathers
        // every step's messages in one outbox. For example, tick(17) steps to now+16 and then
        // now+17, and tick(50) makes steps of 16, 16, 16 and 2.
        Outbox out;
        for (std::int64_t done = 0; done < ms; done += 16) {
            now += std::min<std::int64_t>(16, ms - done);
            match->tick(lobby, now, out);
        }
        return out;
    }
    // Keeps, in order, the player moves addressed to the human's endpoint whose name matches.
    std::vector<PlayerMoveView> movesOf(const Outbox& out, const std::string& name)
    {
        std::vector<PlayerMoveView> moves;
        for (const PlayerMoveView& move : playerMovesTo(out, player))
            if (move.name == name)
                moves.push_back(move);
        return moves;
    }

    server::GameSettings settings = shortMatchSettings();
    server::Lobby lobby{server::lobbyCatalogue()[2]}; // Treasury
    MemoryRecords records;
    server::LobbyMatchHistory history;
    std::unique_ptr<server::SimulatedMatch> match;
    // The human's endpoint: every message a test reads is the part of an outbox addressed to it.
    Endpoint player = clientAt(1);
    // Lobby clock in ms, advanced only by tick.
    std::int64_t now = 0;
};

TEST_F(MatchSession, APickUpSendsThePlayerEventBeforeTheItemIsCollected)
{
    // The gem lies 3 units to the right of demo, close enough for the first tick to collect it.
    add("demo", 1, {-100, 40});
    add("bot0", 0, {150, 150});
    std::vector<server::SimEvent> ignored;
    // Creation events go to a vector of their own, so the next tick's outbox carries only the
    // pick-up.
    const std::uint16_t id = world().placeItem(wire::FirstGemType + 2, 2, {-97, 40}, ignored);

    // 17 ms is two server steps: the player event must come first, then the item event for the
    // same id.
    const auto events = matchEventsTo(tick(17), player);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, 3u);
    EXPECT_EQ(events[0].itemEvent, 2u);
    EXPECT_EQ(events[0].typeOrCode, wire::FirstGemType + 2);
    EXPECT_EQ(events[0].id, id);
    EXPECT_EQ(events[0].name, "demo");
    // The point is the item's, not the player's: -97 units times 100 gives -9700.
    EXPECT_EQ(events[0].x, -9700) << "player-event points travel in hundredths";
    EXPECT_EQ(events[1].itemEvent, 1u);
    EXPECT_EQ(events[1].id, id);
}

TEST_F(MatchSession, AHitSendsKindTwoThenFourNamingTheGearlet)
{
    // The Fireball and the team 2 Gearlet start 5 units apart and overlap, so the hit lands in the
    // first tick.
    add("bot0", 0, {50, 30});
    add("demo", 2, {45, 30});
    const auto events = matchEventsTo(tick(17), player);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, 2u);
    EXPECT_EQ(events[1].kind, 4u);
    // Unlike the pick-up's point, both hit events carry the Gearlet's own position in whole units,
    // 45 and 30.
    for (const MatchEventView& event : events) {
        EXPECT_EQ(event.name, "demo");
        EXPECT_EQ(event.x, 45) << "whole units";
        EXPECT_EQ(event.y, 30);
    }
    // The lost life shows in the moves of the following tick, read from the last one sent.
    const auto moves = movesOf(tick(17), "demo");
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().state.lives, StartingLives - 1);
}

TEST_F(MatchSession, EffectsAreSentUntilTheyRunOutThenSentAsZero)
{
    add("bot0", 0, {150, 150});
    server::SimPlayer& demo = add("demo", 1, {-100, 40});
    // The counters differ so that the first reading finds the cloak spent while the others still
    // run.
    demo.effects.boost = 3;
    demo.effects.invulnerable = 3;
    demo.effects.strongInvulnerable = true;
    demo.effects.shield = 2;
    demo.effects.cloak = 1;
    const auto first = movesOf(tick(17), "demo");
    ASSERT_EQ(first.size(), 1u);
    for (const std::uint16_t key :
         {wire::EffectFlagZero, wire::EffectInvulnerable, wire::EffectBoost, wire::EffectShield})
        EXPECT_GT(first[0].effects.at(key), 0u) << key;
    EXPECT_EQ(first[0].effects.at(wire::EffectCloak), 0u) << "ran out this tick";

    // After 100 ms more, every counter has run out, yet the last move still lists all five keys,
    // each at zero.
    const auto later = movesOf(tick(100), "demo");
    ASSERT_FALSE(later.empty());
    for (const auto& [key, value] : later.back().effects)
        EXPECT_EQ(value, 0u) << "key " << key << " is switched off explicitly";
    EXPECT_EQ(later.back().effects.size(), 5u);
}

TEST_F(MatchSession, DockingShowsItsProgressThenFillsTheSlot)
{
    add("bot0", 0, {150, 150});
    // Starting on team 1's base with gem 6 in hand, demo docks without having to move.
    server::SimPlayer& demo = add("demo", 1, world().basePosition(1));
    demo.carriedGem = 6;
    // One second in, the move state reports the dock half done: 50, within 2.
    const auto docking = movesOf(tick(1000), "demo");
    ASSERT_FALSE(docking.empty());
    EXPECT_TRUE(docking.back().state.docked);
    EXPECT_NEAR(docking.back().state.dockProgress, 50, 2);

    // Another 1.1 s finishes the dock and ends the docked state.
    const Outbox done = tick(1100);
    bool slotSent = false;
    // The last update in this outbox that carries the slots decides the result: slot 6 must be
    // filled and slot 5 still empty.
    for (const MatchUpdateView& update : matchUpdatesTo(done, player))
        if (update.has(wire::KeyGemSlots))
            slotSent = update.gemSlots[6] && !update.gemSlots[5];
    EXPECT_TRUE(slotSent);
    EXPECT_FALSE(movesOf(done, "demo").back().state.docked);
}

// Checks every catalogue lobby for a grid of at most 32 by 32 cells, and for a base for each of
// teams 1 to 4 where a Gearlet's radius touches no blocked cell.
TEST(MatchArenas, EveryLobbyGridFitsTheSixteenBitFields)
{
    for (const server::LobbyDefinition& lobby : server::lobbyCatalogue()) {
        EXPECT_LE(lobby.arena.width, 32) << lobby.name;
        EXPECT_LE(lobby.arena.height, 32) << lobby.name;
        const server::SimArena arena(lobby.arena);
        for (int team = 1; team <= 4; ++team) {
            // Entry 0 of teamBases is not checked, as the loop starts at team 1.
            const auto& base = lobby.arena.teamBases[static_cast<std::size_t>(team)];
            EXPECT_FALSE(arena.blocked({double(base.x), double(base.y)}, GearletRadius))
                << lobby.name << " base " << team;
        }
    }
}

} // namespace
} // namespace rz::test
