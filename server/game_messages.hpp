#pragma once
// Server-to-client messages, built with the shared codec and its per-message writers. Each function returns
// one whole datagram.
#include "protocol/wire.hpp"
#include "server/database.hpp"
#include "server/lobby_catalogue.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rz::server {

using Bytes = std::vector<std::uint8_t>;

// Keys of the match-state stream that follows a MatchUpdate's lobby id.
enum MatchKey : std::int32_t {
    KeyGrid = 0,          // u8 W, u8 H, W*H u8 cells, u8 n, n x (i16 x, i16 y) spawn points
    KeyCountdownFlag = 1, // bool: the start countdown runs
    KeyTimer = 2,         // u64 milliseconds
    KeyPhase = 3,         // u32: 1 lobby, 2 match running, 3 results
    KeyTeams = 4,         // u8 n, n x (string name, i32 team)
    KeyWinner = 6,        // u32
    KeyGameMode = 7,      // u32
    KeyGemSlots = 8,      // 10 x bool
    KeyQueueType = 9,     // u32
    KeyPowerups = 10,     // u16 n, n x u32
    KeyTeamBases = 256,   // u8 n, n x (u8 team, i16 x, i16 y)
    KeyFlamePoints = 257, // u8 n, n x (u8 index, i16 x, i16 y)
};

enum class MatchPhase : std::uint32_t { Lobby = 1, Running = 2, Results = 3 };
constexpr std::int32_t TeamUnassigned = -1;
constexpr std::size_t GemSlotCount = 10;

struct TeamAssignment {
    std::string name;
    std::int32_t team = TeamUnassigned;
};

namespace message {

Bytes ping();
Bytes pong();
Bytes playerStats(std::int32_t accountId, const Statistics& statistics);
Bytes chat(const std::string& sender, const std::string& text);
Bytes lobbyList(const std::vector<wire::LobbyEntry>& entries);
Bytes joinLobby(const std::string& lobbyId);
Bytes leaveLobby();
Bytes roster(const wire::RosterBody& roster);
Bytes readyList(const wire::ReadyBody& ready);
Bytes queueJoin();
Bytes queueLeave();

// A MatchUpdate: the lobby id, then keyed entries appended one by one.
class MatchUpdate {
public:
    explicit MatchUpdate(const std::string& lobbyId);
    MatchUpdate& countdownFlag(bool running);
    MatchUpdate& timer(std::uint64_t milliseconds);
    MatchUpdate& phase(MatchPhase value);
    MatchUpdate& winner(std::uint32_t value);
    MatchUpdate& teams(const std::vector<TeamAssignment>& assignments);
    MatchUpdate& gameMode(std::uint32_t value);
    MatchUpdate& queueType(std::uint32_t value);
    MatchUpdate& powerups(const std::vector<std::uint32_t>& values);
    MatchUpdate& gemSlots(const std::vector<bool>& filled);
    MatchUpdate& arena(const ArenaLayout& layout); // grid, team bases and flame points
    const Bytes& bytes() const { return writer.bytes(); }

private:
    wire::Writer writer;
};

} // namespace message
} // namespace rz::server
