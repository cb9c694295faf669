// The bots as players see them, each case on a small arena with one bot steered and everyone else standing
// where the case puts them: the Gearlet walks around walls to its gem, picks up a powerup on its way, keeps
// away from the Fireball unless protected, and the Fireball hunts the gem carrier first.
#include "server/sim_bots.hpp"
#include "server/sim_world.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace rz::server {
namespace {

using namespace rules;

// 16 x 16 open cells (x and y in -160..160), bases in the corners; `walls` lists raised cells as (x, y).
ArenaLayout openArena(const std::vector<std::pair<int, int>>& walls = {})
{
    ArenaLayout arena;
    arena.width = arena.height = 16;
    arena.cells.assign(16 * 16, 0);
    for (const auto& [x, y] : walls)
        arena.cells[static_cast<std::size_t>(y) * 16 + x] = 1;
    arena.teamBases = {ArenaPoint{0, 0}, ArenaPoint{-130, -130}, ArenaPoint{130, -130}, ArenaPoint{-130, 130},
                       ArenaPoint{130, 130}};
    return arena;
}

// One Fireball and two Gearlets, none of them moving unless a case steers it.
struct Scene {
    explicit Scene(const ArenaLayout& arena)
        : world(SimSetup{arena, wire::GameModeTreasury, {}, 60 * 60, 3})
    {
        SimPlayer fireball;
        fireball.name = "fire";
        fireball.team = 0;
        fireball.radius = FireballRadius;
        fireball.controllable = false;
        world.addPlayer(fireball);
        for (int team = 1; team <= 2; ++team) {
            SimPlayer gearlet;
            gearlet.name = "gear" + std::to_string(team);
            gearlet.team = team;
            world.addPlayer(gearlet);
        }
    }
    SimPlayer& fire() { return world.players[0]; }
    SimPlayer& gear(int team) { return world.players[static_cast<std::size_t>(team)]; }
    std::uint16_t place(std::uint16_t type, int gemIndex, SimVec at)
    {
        std::vector<SimEvent> ignored;
        return world.placeItem(type, gemIndex, at, ignored);
    }
    // Steps with players[index] steered as a bot until `done` holds; answers the ticks it took, or -1.
    int steerUntil(int index, int maxTicks, const std::function<bool()>& done)
    {
        world.players[static_cast<std::size_t>(index)].bot = true;
        world.players[static_cast<std::size_t>(index)].controllable = true;
        SimBotMemory memory;
        std::vector<SimEvent> events;
        for (int tick = 1; tick <= maxTicks; ++tick) {
            steerBot(world, index, memory);
            world.step(events);
            if (done())
                return tick;
        }
        return -1;
    }
    SimWorld world;
};

TEST(BotBehaviour, AGearletWalksAroundAWallToTheGemBehindIt)
{
    // A wall across the arena from row 2 to row 13, between the Gearlet and the gem: the straight way is shut.
    std::vector<std::pair<int, int>> wall;
    for (int y = 2; y <= 13; ++y)
        wall.push_back({8, y});
    Scene scene(openArena(wall));
    scene.gear(1).position = {-50, 10};
    scene.fire().position = {-130, 130};
    scene.place(wire::FirstGemType, 0, {50, 10});

    const int ticks = scene.steerUntil(1, 60 * 15, [&] { return scene.gear(1).carriedGem == 0; });
    ASSERT_GT(ticks, 0) << "the gem was never reached; stopped at " << scene.gear(1).position.x << ", "
                        << scene.gear(1).position.y;
    // Round the end of the wall and back: about 280 units at 90 a second.
    EXPECT_LT(ticks, 60 * 6);
}

TEST(BotBehaviour, AGearletPicksUpAPowerupOnItsWayToTheGem)
{
    Scene scene(openArena());
    scene.gear(1).position = {-60, 0};
    scene.fire().position = {-130, 130};
    scene.place(wire::PowerupBoost, -1, {-20, 25});
    scene.place(wire::FirstGemType, 0, {60, 0});

    ASSERT_GT(scene.steerUntil(1, 60 * 5, [&] { return scene.gear(1).carriedGem == 0; }), 0);
    EXPECT_EQ(scene.gear(1).tally.powerups, 1);
}

TEST(BotBehaviour, AGearletKeepsAwayFromTheFireballUnlessProtectedThenGoesPastItToTheGem)
{
    struct Case {
        const char* what;
        std::function<void(SimPlayer&)> protect;
        bool goesPast;
    };
    const Case cases[] = {
        {"unprotected", [](SimPlayer&) {}, false},
        {"invulnerable", [](SimPlayer& p) { p.effects.invulnerable = InvulnerableTicks; }, true},
        {"shielded", [](SimPlayer& p) { p.effects.shield = ShieldTicks; }, true},
        {"invulnerable for a moment more only", [](SimPlayer& p) { p.effects.invulnerable = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(openArena());
        scene.gear(1).position = {-40, 0};
        scene.fire().position = {0, 0}; // standing between the Gearlet and its gem
        scene.place(wire::FirstGemType, 0, {60, 0});
        c.protect(scene.gear(1));

        if (c.goesPast) {
            EXPECT_GT(scene.steerUntil(1, 60 * 2, [&] { return scene.gear(1).carriedGem == 0; }), 0);
        } else {
            scene.steerUntil(1, 60, [] { return false; });
            EXPECT_GT(scene.world.arena().distance(scene.gear(1).position, scene.fire().position), 70.0);
            EXPECT_EQ(scene.gear(1).lives, StartingLives);
        }
    }
}

TEST(BotBehaviour, TheFireballHuntsTheGemCarrierBeforeANearerGearlet)
{
    struct Case {
        const char* what;
        bool fartherOneCarries;
        double expectedSide; // sign of the Fireball's x after half a second
    };
    const Case cases[] = {{"nobody carries: the nearer one", false, 1.0},
                          {"the farther one carries a gem", true, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(openArena());
        scene.fire().position = {0, 0};
        scene.fire().flameCooldown = 1 << 30;
        scene.gear(1).position = {60, 0};
        scene.gear(2).position = {-80, 0};
        if (c.fartherOneCarries)
            scene.gear(2).carriedGem = 0;
        scene.steerUntil(0, 30, [] { return false; });
        EXPECT_GT(scene.fire().position.x * c.expectedSide, 5.0);
    }
}

} // namespace
} // namespace rz::server
