#pragma once
// How a match begins, shared by the lobbies' matches and the balance simulation: the round's world on the
// lobby's arena, one entrant drawn by lot as the Fireball, the others Gearlets of teams 1 to 4 at their bases.
#include "server/lobby_catalogue.hpp"
#include "server/sim_world.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rz::server {

struct MatchEntrant {
    std::string name;
    std::int32_t accountId = -1;
    bool bot = false;
};

// Each lobby plays its own matches, each match its own round: the seed for match `matchNumber` of a lobby.
std::uint32_t matchSeed(std::uint32_t seed, const std::string& lobbyId, std::uint32_t matchNumber);

std::unique_ptr<SimWorld> setUpMatch(const LobbyDefinition& rules, std::int64_t lengthTicks, std::uint32_t seed,
                                     const std::vector<MatchEntrant>& entrants);

} // namespace rz::server
