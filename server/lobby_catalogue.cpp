#include "server/lobby_catalogue.hpp"

#include <initializer_list>
#include <utility>

namespace rz::server {

namespace {

// Bases sit in the corners, the Fireball in the middle; a few raised cells break the open floor.
ArenaLayout makeArena(std::uint8_t width, std::uint8_t height, std::initializer_list<std::pair<int, int>> raised,
    std::uint8_t raisedValue)
{
    ArenaLayout arena;
    arena.width = width;
    arena.height = height;
    arena.cells.assign(static_cast<std::size_t>(width) * height, 0);
    for (const auto& [x, y] : raised)
        arena.cells[static_cast<std::size_t>(y) * width + x] = raisedValue;

    const auto halfWidth = static_cast<std::int16_t>(width * 10);
    const auto halfHeight = static_cast<std::int16_t>(height * 10);
    const auto inX = static_cast<std::int16_t>(halfWidth - 40);
    const auto inY = static_cast<std::int16_t>(halfHeight - 40);
    arena.teamBases = {ArenaPoint{0, 0}, ArenaPoint{static_cast<std::int16_t>(-inX), static_cast<std::int16_t>(-inY)},
        ArenaPoint{inX, static_cast<std::int16_t>(-inY)}, ArenaPoint{static_cast<std::int16_t>(-inX), inY},
        ArenaPoint{inX, inY}};
    arena.spawnPoints.assign(arena.teamBases.begin(), arena.teamBases.end());
    arena.flamePoints = {ArenaPoint{static_cast<std::int16_t>(-halfWidth / 2), 0},
        ArenaPoint{static_cast<std::int16_t>(halfWidth / 2), 0}};
    return arena;
}

std::vector<LobbyDefinition> buildCatalogue()
{
    const ArenaLayout classicArena = makeArena(24, 16, {{5, 4}, {18, 4}, {5, 11}, {18, 11}, {11, 7}, {12, 8}}, 1);
    const ArenaLayout treasuryArena =
        makeArena(28, 20, {{6, 5}, {21, 5}, {6, 14}, {21, 14}, {13, 9}, {14, 10}, {13, 10}, {14, 9}}, 2);
    return {
        {"RZ-101", "Cinder Hall", wire::GameModeClassic, wire::QueueCasual, {1, 2, 3, 5, 7}, classicArena},
        {"RZ-102", "Ember Court", wire::GameModeClassic, wire::QueueCasual, {1, 2, 4, 6, 8}, classicArena},
        {"RZ-201", "Gem Vault", wire::GameModeTreasury, wire::QueueCasual, {1, 2, 3, 5, 6, 7, 8}, treasuryArena},
        {"RZ-202", "Gear Hoard", wire::GameModeTreasury, wire::QueueCasual, {2, 3, 4, 5, 7}, treasuryArena},
    };
}

} // namespace

const std::vector<LobbyDefinition>& lobbyCatalogue()
{
    static const std::vector<LobbyDefinition> catalogue = buildCatalogue();
    return catalogue;
}

} // namespace rz::server
