#pragma once
// The designed arenas of the practice server: square grids, four-fold symmetric, each with its own wall layout
// around the corner bases of the Gearlets and the Fireball's start in the middle.
#include "server/lobby_catalogue.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rz::server {

// An arena from its map: one string per row, '#' a raised cell (given `raisedValue`), '.' floor. Team bases
// sit two cells in from each corner, the Fireball's in the middle; the flame points halfway out left and right.
ArenaLayout arenaFromMap(const std::vector<std::string>& rows, std::uint8_t raisedValue);

ArenaLayout cinderHallArena(); // 24 x 24: a pillared hall around a hearth with four doors
ArenaLayout emberCourtArena(); // 28 x 28: cloisters, long walls that make corridors towards the court
ArenaLayout gemVaultArena();   // 28 x 28: a vault of open halls behind broken walls
ArenaLayout gearHoardArena();  // 32 x 32: the works, blocks and lanes around a central yard

} // namespace rz::server
