/*
 * Defines the fixed catalogue of lobbies, each with an id, name, game mode, queue type, powerup
 * list and arena. It is built once on first use and shared afterwards as a single static list.
 */
#include "server/lobby_catalogue.hpp"

#include "server/arena_layouts.hpp"

namespace rz::server {

namespace {

std::vector<LobbyDefinition> buildCatalogue()
{
    return {
        {"RZ-101", "Cinder Hall", wire::GameModeClassic, wire::QueueCasual, {1, 2, 3, 5, 7, 8}, cinderHallArena()},
        {"RZ-102", "Ember Court", wire::GameModeClassic, wire::QueueCasual, {1, 2, 4, 5, 6, 8}, emberCourtArena()},
        {"RZ-201", "Gem Vault", wire::GameModeTreasury, wire::QueueCasual, {1, 2, 3, 5, 6, 7}, gemVaultArena()},
        {"RZ-202", "Gear Hoard", wire::GameModeTreasury, wire::QueueCasual, {2, 3, 4, 5, 7, 8}, gearHoardArena()},
    };
}

} // namespace

const std::vector<LobbyDefinition>& lobbyCatalogue()
{
    // A function-local static is initialised once, on first call, and is thread-safe under the C++
    // standard; later calls reuse it.
    static const std::vector<LobbyDefinition> catalogue = buildCatalogue();
    return catalogue;
}

} // namespace rz::server
