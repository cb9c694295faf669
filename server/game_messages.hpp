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

struct TeamAssignment {
    std::string name;
    std::int32_t team = wire::TeamUnassigned;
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
    MatchUpdate& phase(wire::MatchPhase value);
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
