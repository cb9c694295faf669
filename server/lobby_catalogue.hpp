#pragma once
// The fixed lobbies of the practice server: their names, rules and arenas.
#include "protocol/wire.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rz::server {

struct ArenaPoint {
    std::int16_t x = 0; // whole units
    std::int16_t y = 0;
};

// A square grid of 20-unit cells centred on the origin (the client draws every arena in a square view, so only
// a square one shows square cells); bases are indexed by team number (0 Fireball, 1..4 Gearlets).
struct ArenaLayout {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::vector<std::uint8_t> cells; // row-major, width x height
    std::vector<ArenaPoint> spawnPoints;
    std::array<ArenaPoint, 5> teamBases{};
    std::vector<ArenaPoint> flamePoints;
};

struct LobbyDefinition {
    std::string id;   // shown in the client's caption
    std::string name; // what the lobby list shows and JoinLobby names
    std::uint32_t gameMode = wire::GameModeClassic;
    std::uint32_t queueType = wire::QueueCasual;
    std::vector<std::uint32_t> powerups;
    ArenaLayout arena;
};

const std::vector<LobbyDefinition>& lobbyCatalogue();

} // namespace rz::server
