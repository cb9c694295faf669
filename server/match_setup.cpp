/*
 * Builds a match's opening state: matchSeed mixes a base seed with the lobby id and match number,
 * and setUpMatch copies the lobby's arena, mode and powerups into a SimSetup, creates the
 * SimWorld, then adds one SimPlayer per entrant, in entrant order.
 */
#include "server/match_setup.hpp"

#include <algorithm>

namespace rz::server {

std::uint32_t matchSeed(std::uint32_t seed, const std::string& lobbyId, std::uint32_t matchNumber)
{
    std::uint32_t hash = 2166136261u; // FNV-1a over the lobby id
    for (const char c : lobbyId)
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return seed ^ hash ^ (matchNumber * 0x9E3779B9u);
}

std::unique_ptr<SimWorld> setUpMatch(const LobbyDefinition& rules, std::int64_t lengthTicks, std::uint32_t seed,
                                     const std::vector<MatchEntrant>& entrants)
{
    SimSetup setup;
    setup.arena = rules.arena;
    setup.gameMode = rules.gameMode;
    setup.powerups = rules.powerups;
    setup.lengthTicks = lengthTicks;
    setup.seed = seed;
    auto world = std::make_unique<SimWorld>(setup);

    // Drawn from the world's own generator, so the same seed picks the same Fireball; with no
    // entrants the loop below never runs.
    const std::size_t fireball =
        entrants.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, entrants.size() - 1)(world->random);
    int nextTeam = 1;
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        SimPlayer player;
        player.name = entrants[i].name;
        player.accountId = entrants[i].accountId;
        player.bot = entrants[i].bot;
        // Gearlets take teams in order and share team 4 past the fourth: six entrants with the
        // Fireball at index 2 get teams 1, 2, 0, 3, 4, 4.
        player.team = i == fireball ? 0 : std::min(nextTeam++, 4);
        player.radius = i == fireball ? rules::FireballRadius : rules::GearletRadius;
        world->addPlayer(player);
    }
    return world;
}

} // namespace rz::server
