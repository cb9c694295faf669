#pragma once
// Decoders for what the game server sends, for tests that look at its datagrams: whole datagrams in,
// the codec's message structs out, nothing when a datagram is of another kind or cut short.
#include "protocol/wire.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rz::test {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t opcodeOf(const Bytes& datagram); // 0xFFFFFFFF when shorter than an opcode

struct StatsView {
    std::uint64_t accountId = 0;
    std::vector<std::int32_t> counters; // the eight, in message order
};

struct Point16 {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// The keyed match-state stream of a MatchUpdate, with the keys in the order they came.
struct MatchUpdateView {
    std::string lobbyId;
    std::vector<std::int32_t> keys;
    bool countdownFlag = false;
    std::uint64_t timerMs = 0;
    wire::MatchPhase phase = wire::MatchPhase::None;
    std::uint32_t winner = 0;
    std::uint32_t gameMode = 0;
    std::uint32_t queueType = 0;
    std::vector<std::uint32_t> powerups;
    std::uint8_t gridWidth = 0, gridHeight = 0;
    std::vector<std::uint8_t> cells;
    std::vector<Point16> spawnPoints;
    std::map<std::uint8_t, Point16> teamBases;
    std::map<std::uint8_t, Point16> flamePoints;
    std::vector<bool> gemSlots;
    std::vector<std::pair<std::string, std::int32_t>> teams;
    bool complete = true; // false when a key could not be read whole or was unknown

    bool has(std::int32_t key) const;
};

std::optional<std::vector<wire::LobbyEntry>> readLobbyList(const Bytes& datagram);
std::optional<std::string> readJoinLobby(const Bytes& datagram);
std::optional<wire::RosterBody> readRoster(const Bytes& datagram);
std::optional<wire::ReadyBody> readReadyList(const Bytes& datagram);
std::optional<wire::ChatLine> readChat(const Bytes& datagram);
std::optional<StatsView> readPlayerStats(const Bytes& datagram);
std::optional<std::int32_t> readPong(const Bytes& datagram);
std::optional<MatchUpdateView> readMatchUpdate(const Bytes& datagram);

} // namespace rz::test
