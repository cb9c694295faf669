#pragma once
// The match's own datagrams: round resets, hits and sparks, item and player events, player states.
// Positions come in world units and are written as the client reads them: whole units for item
// creation, hits and sparks; hundredths for player events and player states.
#include "server/game_messages.hpp"
#include "server/sim_arena.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rz::server::message {

Bytes roundReset(const std::string& lobbyId);
// Kind 2 (hit) or 4 (sparks) at the point, naming the player.
Bytes pointEvent(const std::string& lobbyId, wire::MatchEventKind kind, const std::string& name, SimVec at);
Bytes itemCreated(const std::string& lobbyId, std::uint16_t id, std::uint16_t type, SimVec at);
Bytes itemCollected(const std::string& lobbyId, std::uint16_t id);
Bytes playerEvent(const std::string& lobbyId, std::uint16_t id, std::uint16_t code, const std::string& name, SimVec a,
                  SimVec b);
Bytes playerMove(const std::string& lobbyId, const std::string& name, const wire::PlayerMoveState& state);

// World units to the client's fields, saturating at the ends of the field's range.
std::int16_t wholeUnits(double value);
std::int16_t hundredths16(double value);
std::int32_t hundredths32(double value);

} // namespace rz::server::message
