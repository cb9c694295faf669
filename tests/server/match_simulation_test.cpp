// The match simulation's rules, stepped by hand on a small open arena: gems, docking, hits, protection,
// powerups, walls, speeds, the end of a round, and replays.
#include "server/sim_bots.hpp"
#include "server/sim_world.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rz::server {
namespace {

using namespace rules;
using Kind = SimEvent::Kind;

// 10 x 10 cells (x and y in -100..100), bases in the corners, one wall cell right of the centre.
ArenaLayout smallArena()
{
    // Cells are row-major, so cell (x, y) sits at index y * 10 + x. Each cell is 20 units wide,
    // which maps the grid onto coordinates -100..100.
    ArenaLayout arena;
    arena.width = 10;
    arena.height = 10;
    arena.cells.assign(100, 0);
    arena.cells[4 * 10 + 6] = 1; // cell (6, 4): x 20..40, y -20..0
    // Bases are indexed by team number: entry 0 belongs to team 0, and entries 1 to 4 sit at the
    // corners, 70 units out on each axis.
    arena.teamBases = {ArenaPoint{0, 0}, ArenaPoint{-70, -70}, ArenaPoint{70, -70}, ArenaPoint{-70, 70},
                       ArenaPoint{70, 70}};
    return arena;
}

// A fresh simulation on the small arena with three players in fixed order. Index 0 is the
// Fireball, and indices 1 and 2 are the Gearlets of teams 1 and 2, so gear(team) indexes players
// by team number. Defaults are Treasury, no powerups and a length of 3600 ticks.
struct World {
    explicit World(std::uint32_t mode = wire::GameModeTreasury, std::vector<std::uint32_t> powerups = {},
                   std::int64_t lengthTicks = 60 * 60)
        : sim(SimSetup{smallArena(), mode, std::move(powerups), lengthTicks, 5})
    {
        SimPlayer fireball;
        fireball.name = "fire";
        fireball.team = 0;
        fireball.radius = FireballRadius;
        fireball.flameCooldown = 1 << 30; // no flame bursts unless a test asks for them
        sim.addPlayer(fireball);
        for (int team = 1; team <= 2; ++team) {
            SimPlayer gearlet;
            gearlet.name = "gear" + std::to_string(team);
            gearlet.team = team;
            sim.addPlayer(gearlet);
        }
    }
    // These references point into sim.players; they stay valid because no test adds players after
    // construction.
    SimPlayer& fire() { return sim.players[0]; }
    SimPlayer& gear(int team) { return sim.players[static_cast<std::size_t>(team)]; }
    // Runs the given number of ticks and returns all their events in the order produced; step(0)
    // runs none and returns an empty vector.
    std::vector<SimEvent> step(int ticks = 1)
    {
        std::vector<SimEvent> events;
        for (int i = 0; i < ticks; ++i)
            sim.step(events);
        return events;
    }
    // Filters events by kind, keeping their order.
    std::vector<SimEvent> ofKind(const std::vector<SimEvent>& events, Kind kind)
    {
        std::vector<SimEvent> found;
        for (const SimEvent& event : events)
            if (event.kind == kind)
                found.push_back(event);
        return found;
    }
    SimWorld sim;
};

TEST(MatchSimulation, AGemPickedUpCarriedAndDockedFillsItsSlot)
{
    World world;
    std::vector<SimEvent> ignored;
    // The gem is placed 3 units from the Gearlet, so the first step collects it.
    world.gear(1).position = {-20, 40};
    // The second argument, 3, becomes the carried gem and so the slot it fills later.
    const std::uint16_t gemId = world.sim.placeItem(wire::FirstGemType + 3, 3, {-17, 40}, ignored);

    const auto pickUp = world.step();
    ASSERT_EQ(pickUp.size(), 2u);
    EXPECT_EQ(pickUp[0].kind, Kind::PlayerEvent) << "the burst goes before the item is collected";
    EXPECT_EQ(pickUp[0].type, wire::FirstGemType + 3);
    EXPECT_EQ(pickUp[0].itemId, gemId);
    EXPECT_EQ(pickUp[1].kind, Kind::ItemCollected);
    EXPECT_EQ(pickUp[1].itemId, gemId);
    EXPECT_EQ(world.gear(1).carriedGem, 3);

    // (-65, -68) is about 5.4 units from the base point (-70, -70), close enough to dock on the
    // next step.
    world.gear(1).position = {-65, -68}; // at its base
    world.step();
    EXPECT_TRUE(world.gear(1).docked);
    world.gear(1).inputX = 100; // a docked player's input is ignored
    // One tick short of DockTicks there is no slot yet. The Gearlet stays docked and is held on
    // the base's x of -70 despite its full input.
    const auto docking = world.step(DockTicks - 1);
    EXPECT_TRUE(world.ofKind(docking, Kind::SlotFilled).empty());
    EXPECT_TRUE(world.gear(1).docked);
    EXPECT_NEAR(world.gear(1).position.x, -70.0, 1e-9);
    // Integer percent of the dock done: dockTicks * 100 / DockTicks must reach 95 before the last
    // tick.
    EXPECT_GE(world.gear(1).dockTicks * 100 / DockTicks, 95);

    // The next tick completes the dock: one SlotFilled event, slot 3 set, and the Gearlet undocked
    // with no gem (-1) and one gem on its tally.
    const auto filled = world.step();
    ASSERT_EQ(world.ofKind(filled, Kind::SlotFilled).size(), 1u);
    EXPECT_TRUE(world.sim.gemSlots()[3]);
    EXPECT_FALSE(world.gear(1).docked);
    EXPECT_EQ(world.gear(1).carriedGem, -1);
    EXPECT_EQ(world.gear(1).tally.gems, 1);
}

TEST(MatchSimulation, GemsAppearOneAtATimeInTheirOrder)
{
    World world;
    // One tick past FirstGemDelay, exactly one gem of the first type has appeared.
    const auto first = world.ofKind(world.step(FirstGemDelay + 1), Kind::ItemCreated);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, wire::FirstGemType);
    EXPECT_TRUE(world.ofKind(world.step(600), Kind::ItemCreated).empty()) << "no second gem while one lies out";

    // Carrying the gem at items[0] home frees the way for the next one. The tick budget covers
    // DockTicks plus NextGemDelay, with two ticks to spare.
    world.gear(1).position = world.sim.items[0].position;
    world.step();
    world.gear(1).position = world.sim.basePosition(1);
    const auto next = world.ofKind(world.step(DockTicks + NextGemDelay + 2), Kind::ItemCreated);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].type, wire::FirstGemType + 1);
    // The new gem lies inside the arena's -100..100 range on both axes.
    EXPECT_LE(std::abs(next[0].a.x), 100.0);
    EXPECT_LE(std::abs(next[0].a.y), 100.0);
}

TEST(MatchSimulation, AHitCostsALifeSendsTheGearletHomeAndDropsItsGem)
{
    World world;
    // The Gearlet is 10 units from the Fireball and carries gem 4.
    world.gear(2).position = {30, 50};
    world.gear(2).carriedGem = 4;
    world.fire().position = {40, 50};

    const auto events = world.step();
    const auto hits = world.ofKind(events, Kind::Hit);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].player, 2) << "the hit names the Gearlet";
    // The hit point is where the Gearlet was struck, x 30, before it is moved home.
    EXPECT_NEAR(hits[0].a.x, 30.0, 1e-9);
    EXPECT_EQ(world.gear(2).lives, StartingLives - 1);
    // Home for team 2 is the base at (70, -70).
    EXPECT_NEAR(world.gear(2).position.x, 70.0, 1e-9);
    EXPECT_NEAR(world.gear(2).position.y, -70.0, 1e-9);
    EXPECT_GT(world.gear(2).effects.invulnerable, 0) << "not hit again the moment it is home";
    EXPECT_EQ(world.fire().tally.kills, 1);
    EXPECT_EQ(world.gear(2).tally.deaths, 1);

    // The dropped gem reappears as a new item of type FirstGemType + 4 at the point of the hit.
    const auto dropped = world.ofKind(events, Kind::ItemCreated);
    ASSERT_EQ(dropped.size(), 1u) << "the gem comes back as a new item where it was carried";
    EXPECT_EQ(dropped[0].type, wire::FirstGemType + 4);
    EXPECT_NEAR(dropped[0].a.x, 30.0, 1e-9);
    EXPECT_EQ(world.gear(2).carriedGem, -1);
}

TEST(MatchSimulation, ProtectedGearletsAreNotHit)
{
    struct Case {
        const char* what;
        void (*arrange)(SimPlayer&);
    };
    const Case cases[] = {
        {"invulnerable", [](SimPlayer& p) { p.effects.invulnerable = 60; }},
        {"strongly invulnerable",
         [](SimPlayer& p) {
             p.effects.invulnerable = 60;
             p.effects.strongInvulnerable = true;
         }},
        {"shielded", [](SimPlayer& p) { p.effects.shield = 60; }},
        {"docked",
         [](SimPlayer& p) {
             p.docked = true;
             p.carriedGem = 0;
         }},
    };
    // Each case gets a fresh World with the Gearlet on top of the Fireball at (-40, 40), so only
    // the arranged protection keeps the hit away. A hit would show as a Hit event and a lost life.
    for (const Case& c : cases) {
        World world;
        world.gear(1).position = world.fire().position = {-40, 40};
        c.arrange(world.gear(1));
        EXPECT_TRUE(world.ofKind(world.step(), Kind::Hit).empty()) << c.what;
        EXPECT_EQ(world.gear(1).lives, StartingLives) << c.what;
    }
}

TEST(MatchSimulation, TheLastLifeLostPutsTheGearletOut)
{
    World world;
    // The first Gearlet has one life left and sits on the Fireball, so one tick puts it out.
    world.gear(1).lives = 1;
    world.gear(1).position = world.fire().position = {-40, 40};
    world.step();
    EXPECT_EQ(world.gear(1).lives, 0);
    EXPECT_FALSE(world.gear(1).inPlay());
    EXPECT_FALSE(world.sim.outcome()) << "one Gearlet is still in";

    // Tick 1 held the first hit. The FireballRecoveryTicks - 1 steps cover ticks 2 to
    // FireballRecoveryTicks with no hit. Tick FireballRecoveryTicks + 1 then takes the last life,
    // and the round goes to the Fireball.
    world.gear(2).lives = 1;
    world.gear(2).position = world.fire().position;
    world.step(FireballRecoveryTicks - 1);
    EXPECT_EQ(world.gear(2).lives, 1) << "the Fireball recovers from its hit before the next";
    world.step();
    ASSERT_TRUE(world.sim.outcome());
    EXPECT_EQ(*world.sim.outcome(), wire::WinnerFireball);
}

// Rounds here last 120 ticks. In Classic, time up with the Gearlets still in goes to the Gearlets,
// and all of them out goes to the Fireball. In Treasury, time up goes to the Fireball and all
// slots filled go to the Gearlets. A nullopt winner means the round is still running.
TEST(MatchSimulation, RoundsEndByModeTimeAndSlots)
{
    struct Case {
        const char* what;
        std::uint32_t mode;
        bool allSlots;
        bool gearletsOut;
        int ticks;
        std::optional<wire::Winner> winner;
    };
    const Case cases[] = {
        {"Classic, time up, Gearlets in", wire::GameModeClassic, false, false, 120, wire::WinnerGearlets},
        {"Classic, before time", wire::GameModeClassic, false, false, 119, std::nullopt},
        {"Classic, all out", wire::GameModeClassic, false, true, 1, wire::WinnerFireball},
        {"Treasury, time up", wire::GameModeTreasury, false, false, 120, wire::WinnerFireball},
        {"Treasury, all slots", wire::GameModeTreasury, true, false, 1, wire::WinnerGearlets},
        {"Classic ignores slots", wire::GameModeClassic, true, false, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Cases that fill the slots get 3600 ticks instead of 120, since docking takes GemCount *
        // (DockTicks + 1) ticks and time must not end the round first.
        World world(c.mode, {}, c.allSlots ? 60 * 60 : 120);
        if (c.allSlots) {
            // Ten gems docked: hand each to a Gearlet at its base.
            for (int gem = 0; gem < GemCount; ++gem) {
                // One Gearlet docks every gem in turn: handed the next gem at its base, it needs
                // DockTicks + 1 ticks to dock and fill the slot.
                world.gear(1).carriedGem = gem;
                world.gear(1).position = world.sim.basePosition(1);
                world.step(DockTicks + 1);
            }
            world.step(0);
        }
        // Lives are set straight to 0 rather than lost to hits.
        if (c.gearletsOut)
            world.gear(1).lives = world.gear(2).lives = 0;
        // Tops the clock up to c.ticks, running at least one tick. Classic before time runs 119
        // ticks from 0. The slot cases have already used at least 10 ticks, so c.ticks - before is
        // negative and just one tick runs.
        const std::int64_t before = world.sim.elapsedTicks();
        world.step(static_cast<int>(std::max<std::int64_t>(c.ticks - before, 1)));
        EXPECT_EQ(world.sim.outcome(), c.winner) << c.what;
    }
}

TEST(MatchSimulation, GearletsStopAtWallsTheFireballPassesAndEdgesWrap)
{
    World world;
    // The wall cell spans x 20..40 and y -20..0, so a Gearlet at (10, -10) running right meets it.
    world.gear(1).position = {10, -10};
    world.gear(1).inputX = 100;
    world.step(60);
    EXPECT_LE(world.gear(1).position.x, 20.0 - GearletRadius + 1e-9) << "stopped by the wall at x 20";

    world.gear(1).position = {-60, 60}; // out of the Fireball's way
    // The Fireball takes the same path and is past the wall's far side, x 40, within 30 ticks.
    world.fire().position = {10, -10};
    world.fire().inputX = 100;
    world.step(30);
    EXPECT_GT(world.fire().position.x, 40.0) << "the Fireball flies over the wall";

    // One unit from the right edge at x 100, a single tick of full input carries the Gearlet
    // across to below -98 on the left.
    world.gear(2).position = {99, 50};
    world.gear(2).inputX = 100;
    world.step();
    EXPECT_LT(world.gear(2).position.x, -98.0) << "wraps to the other side";
}

TEST(MatchSimulation, SpeedsAndInputBounds)
{
    World world;
    world.gear(1).position = {-50, 30};
    world.gear(1).inputX = 127; // beyond the range: clamped to 100
    world.gear(2).position = {-50, 60};
    world.gear(2).inputX = 100;
    world.gear(2).inputY = 100; // diagonal: no faster than straight
    world.fire().position = {50, 80};
    world.fire().inputX = -100;
    world.step(60);
    // Full input moves GearletSpeed units per tick, so after 60 ticks x is -50 + 60 *
    // GearletSpeed; the input of 127 gives the same result as 100.
    EXPECT_NEAR(world.gear(1).position.x, -50.0 + GearletSpeed * 60, 1e-6);
    // The diagonal run, measured with the arena's own distance, equals the straight run, so a
    // diagonal move is scaled to the same speed.
    EXPECT_NEAR(world.sim.arena().distance(world.gear(2).position, {-50, 60}), GearletSpeed * 60, 1e-6);
    EXPECT_NEAR(world.fire().position.x, 50.0 - FireballSpeed * 60, 1e-6);
    EXPECT_GT(FireballSpeed, GearletSpeed);

    world.gear(1).controllable = false; // a human who is not ready
    const double x = world.gear(1).position.x;
    world.step(10);
    // Exact equality: an uncontrollable player does not move at all, even with input 127 still
    // set.
    EXPECT_EQ(world.gear(1).position.x, x);
}

TEST(MatchSimulation, PowerupsGiveTheirEffectsAndEvents)
{
    struct Case {
        std::uint16_t type;
        std::uint16_t code;
        bool (*active)(const SimWorld&, const SimPlayer&);
    };
    const Case cases[] = {
        {wire::PowerupInvulnerable, wire::CodeInvulnerable,
         [](const SimWorld&, const SimPlayer& p) {
             return p.effects.invulnerable > 0 && !p.effects.strongInvulnerable;
         }},
        {wire::PowerupStrongInvulnerable, wire::CodeInvulnerable,
         [](const SimWorld&, const SimPlayer& p) {
             // The strong kind lasts longer than InvulnerableTicks and sets the strong flag.
             return p.effects.invulnerable > InvulnerableTicks && p.effects.strongInvulnerable;
         }},
        {wire::PowerupBoost, wire::CodeBoost, [](const SimWorld&, const SimPlayer& p) { return p.effects.boost > 0; }},
        {wire::PowerupCloak, wire::CodeGet, [](const SimWorld&, const SimPlayer& p) { return p.effects.cloak > 0; }},
        {wire::PowerupShield, wire::CodeGet, [](const SimWorld&, const SimPlayer& p) { return p.effects.shield > 0; }},
        {wire::PowerupExtraLife, wire::CodeGet,
         [](const SimWorld&, const SimPlayer& p) { return p.lives == StartingLives + 1; }},
        {wire::PowerupSteam, wire::CodeSteam,
         [](const SimWorld& w, const SimPlayer&) { return w.players[0].steamed > 0; }},
        {wire::PowerupTeleport, wire::CodeTeleport,
         [](const SimWorld&, const SimPlayer& p) {
             // Teleport passes if the Gearlet ended more than 1 unit from (-40, 40) on either
             // axis.
             return std::abs(p.position.x + 40.0) > 1.0 || std::abs(p.position.y - 40.0) > 1.0;
         }},
    };
    // Each case runs in a fresh Classic world with only its own powerup type enabled and places
    // the powerup on the Gearlet with -1 as its gem index. It expects a PlayerEvent with the
    // powerup's code and item id, then ItemCollected. Cloak, shield and extra life share CodeGet,
    // so the active check tells them apart.
    for (const Case& c : cases) {
        World world(wire::GameModeClassic, {c.type});
        std::vector<SimEvent> ignored;
        world.gear(1).position = {-40, 40};
        const std::uint16_t id = world.sim.placeItem(c.type, -1, {-40, 40}, ignored);
        const auto events = world.step();
        ASSERT_EQ(events.size(), 2u) << c.type;
        EXPECT_EQ(events[0].kind, Kind::PlayerEvent) << c.type;
        EXPECT_EQ(events[0].type, c.code) << c.type;
        EXPECT_EQ(events[0].itemId, id) << c.type;
        EXPECT_EQ(events[1].kind, Kind::ItemCollected) << c.type;
        EXPECT_TRUE(c.active(world.sim, world.gear(1))) << c.type;
        EXPECT_EQ(world.gear(1).tally.powerups, 1) << c.type;
        // For a teleport, the event's point a is the start and point b the landing spot.
        if (c.type == wire::PowerupTeleport) {
            EXPECT_NEAR(events[0].a.x, -40.0, 1e-9);
            EXPECT_NEAR(events[0].b.x, world.gear(1).position.x, 1e-9) << "the trail ends where it landed";
        }
    }
}

TEST(MatchSimulation, EffectsRunOut)
{
    World world;
    // Boost runs for 3 ticks and strong invulnerability for 2. After 3 ticks both counters are 0,
    // and the strong flag has been cleared along with the invulnerability.
    world.gear(1).effects.boost = 3;
    world.gear(1).effects.invulnerable = 2;
    world.gear(1).effects.strongInvulnerable = true;
    world.step(3);
    EXPECT_EQ(world.gear(1).effects.boost, 0);
    EXPECT_EQ(world.gear(1).effects.invulnerable, 0);
    EXPECT_FALSE(world.gear(1).effects.strongInvulnerable);
}

TEST(MatchSimulation, TheFireballBurstsItsFlameNearAGearlet)
{
    World world;
    // With no cooldown and a Gearlet 40 units away, the Fireball bursts on the first tick, and the
    // event names player 0.
    world.fire().flameCooldown = 0;
    world.fire().position = {0, 60};
    world.gear(1).position = {40, 60};
    const auto events = world.ofKind(world.step(), Kind::PlayerEvent);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, wire::CodeFlame);
    EXPECT_EQ(events[0].player, 0);
    EXPECT_TRUE(world.ofKind(world.step(60), Kind::PlayerEvent).empty()) << "then it recharges";
}

TEST(MatchSimulation, BotsPlayTheSameRoundTwiceFromOneSeed)
{
    // Plays a round with every player a bot, steering each from its own memory every tick, for up
    // to 2400 ticks or until an outcome. It then flattens the round into numbers: kind, type and
    // point a for each event, and position, lives and gems for each player.
    const auto play = [] {
        World world(wire::GameModeTreasury, {1, 2, 3, 5, 6, 7, 8}, 60 * 60);
        std::vector<SimBotMemory> memory(world.sim.players.size());
        std::vector<SimEvent> all;
        for (int tick = 0; tick < 60 * 40 && !world.sim.outcome(); ++tick) {
            for (std::size_t i = 0; i < world.sim.players.size(); ++i) {
                world.sim.players[i].bot = true;
                steerBot(world.sim, static_cast<int>(i), memory[i]);
            }
            world.sim.step(all);
        }
        std::vector<double> trace;
        for (const SimEvent& event : all)
            trace.insert(trace.end(), {static_cast<double>(event.kind), double(event.type), event.a.x, event.a.y});
        for (const SimPlayer& p : world.sim.players)
            trace.insert(trace.end(), {p.position.x, p.position.y, double(p.lives), double(p.tally.gems)});
        return trace;
    };
    const auto first = play();
    // Two runs from the same start must give identical traces, value for value.
    EXPECT_EQ(first, play());
    // The three players alone give 12 values, so more than 40 needs at least 8 events.
    EXPECT_GT(first.size(), 40u) << "the bots made things happen";
}

TEST(MatchSimulation, GearletBotsFetchGemsAndTheFireballBotHunts)
{
    // The round length of 7200 ticks is twice the 3600-tick loop, so time does not end the round;
    // the loop stops early only on another outcome.
    World world(wire::GameModeTreasury, {}, 60 * 120);
    std::vector<SimBotMemory> memory(world.sim.players.size());
    int gemsDocked = 0;
    int hits = 0;
    for (int tick = 0; tick < 60 * 60 && !world.sim.outcome(); ++tick) {
        for (std::size_t i = 0; i < world.sim.players.size(); ++i)
            steerBot(world.sim, static_cast<int>(i), memory[i]);
        std::vector<SimEvent> events;
        world.sim.step(events);
        // Slots filled and hits are summed across every tick's events.
        gemsDocked += static_cast<int>(world.ofKind(events, Kind::SlotFilled).size());
        hits += static_cast<int>(world.ofKind(events, Kind::Hit).size());
    }
    EXPECT_GT(gemsDocked, 0);
    EXPECT_GT(hits, 0);
}

} // namespace
} // namespace rz::server
