// The practice arenas as a player meets them: square, designed (each lobby its own walls), fair to every team
// (four-fold symmetric), and with no floor a Gearlet cannot reach, since gems may appear on any floor cell.
#include "server/lobby_catalogue.hpp"
#include "server/sim_arena.hpp"
#include "server/sim_rules.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace rz::server {
namespace {

bool raised(const ArenaLayout& arena, int x, int y)
{
    return arena.cells[static_cast<std::size_t>(y) * arena.width + x] != 0;
}

// Floor cells a Gearlet reaches from the cell at `start`, stepping to the four neighbours across the wrap.
std::size_t reachableFloor(const ArenaLayout& arena, int startX, int startY)
{
    const int size = arena.width;
    std::set<std::pair<int, int>> seen{{startX, startY}};
    std::deque<std::pair<int, int>> open{{startX, startY}};
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const std::pair<int, int> next{(x + dx + size) % size, (y + dy + size) % size};
            if (!raised(arena, next.first, next.second) && seen.insert(next).second)
                open.push_back(next);
        }
    }
    return seen.size();
}

TEST(ArenaLayouts, EveryArenaIsSquareWithRoomToPlayAndFitsTheSixteenBitFields)
{
    for (const LobbyDefinition& lobby : lobbyCatalogue()) {
        SCOPED_TRACE(lobby.name);
        const ArenaLayout& arena = lobby.arena;
        EXPECT_EQ(arena.width, arena.height);
        EXPECT_GE(arena.width, 24);
        EXPECT_LE(arena.width, 32); // 320 units from the middle to an edge: hundredths in an i16 reach 327
        ASSERT_EQ(arena.cells.size(), std::size_t(arena.width) * arena.height);
        EXPECT_EQ(arena.spawnPoints.size(), 5u);
    }
}

TEST(ArenaLayouts, EachLobbyHasItsOwnWallsAndNoArenaIsAnEmptyFloor)
{
    std::set<std::vector<std::uint8_t>> layouts;
    for (const LobbyDefinition& lobby : lobbyCatalogue()) {
        std::vector<std::uint8_t> walls;
        std::size_t count = 0;
        for (std::uint8_t cell : lobby.arena.cells) {
            walls.push_back(cell != 0);
            count += cell != 0;
        }
        EXPECT_TRUE(layouts.insert(walls).second) << lobby.name << " repeats another lobby's walls";
        // Walls hold back the Gearlets only, so they give the Fireball the edge: some, not a maze.
        EXPECT_GT(count * 20, lobby.arena.cells.size()) << lobby.name << ": under 5 % walls";
        EXPECT_LT(count * 5, lobby.arena.cells.size()) << lobby.name << ": over 20 % walls";
    }
}

TEST(ArenaLayouts, WallsAndBasesAreTheSameSeenFromEveryCorner)
{
    for (const LobbyDefinition& lobby : lobbyCatalogue()) {
        SCOPED_TRACE(lobby.name);
        const ArenaLayout& arena = lobby.arena;
        const int size = arena.width;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                EXPECT_EQ(raised(arena, x, y), raised(arena, size - 1 - x, y)) << x << ", " << y;
                EXPECT_EQ(raised(arena, x, y), raised(arena, x, size - 1 - y)) << x << ", " << y;
            }
        const auto& bases = arena.teamBases;
        EXPECT_EQ(bases[0].x, 0);
        EXPECT_EQ(bases[0].y, 0);
        for (std::size_t team = 2; team <= 4; ++team) {
            EXPECT_EQ(std::abs(bases[team].x), std::abs(bases[1].x)) << "team " << team;
            EXPECT_EQ(std::abs(bases[team].y), std::abs(bases[1].y)) << "team " << team;
        }
        const std::set<std::pair<int, int>> corners{
            {bases[1].x, bases[1].y}, {bases[2].x, bases[2].y}, {bases[3].x, bases[3].y}, {bases[4].x, bases[4].y}};
        EXPECT_EQ(corners.size(), 4u) << "one base per corner";
    }
}

TEST(ArenaLayouts, EveryFloorCellIsReachableFromEveryGearletBase)
{
    for (const LobbyDefinition& lobby : lobbyCatalogue()) {
        SCOPED_TRACE(lobby.name);
        const ArenaLayout& arena = lobby.arena;
        const SimArena field(arena);
        std::size_t floor = 0;
        for (std::uint8_t cell : arena.cells)
            floor += cell == 0;
        for (int team = 1; team <= 4; ++team) {
            const ArenaPoint& base = arena.teamBases[static_cast<std::size_t>(team)];
            const SimVec at{double(base.x), double(base.y)};
            EXPECT_FALSE(field.blocked(at, rules::GearletRadius)) << "base " << team;
            const int cellX = static_cast<int>((base.x + arena.width * 10) / 20);
            const int cellY = static_cast<int>((base.y + arena.height * 10) / 20);
            EXPECT_EQ(reachableFloor(arena, cellX, cellY), floor) << "base " << team;
        }
    }
}

} // namespace
} // namespace rz::server
