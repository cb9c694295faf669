#pragma once
// Server messages of a match, for tests that play the game server's part: the lobby, the keyed match update,
// player states, items and events, each a whole datagram ready for FakeGameServer::sendToClient.
//
//   server.sendToClient(script::joinLobby("Forge"));
//   server.sendToClient(script::MatchUpdate("Forge").phase(wire::MatchPhase::Running).gameMode(wire::GameModeClassic).timer(180'000));
#include "protocol/wire.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rz::test::script {

wire::Writer joinLobby(const std::string& lobbyId);
wire::Writer roster(const std::string& lobbyId, const std::vector<wire::RosterEntry>& entries);
wire::Writer readyList(const std::string& lobbyId, const std::vector<wire::ReadyEntry>& entries);

// The keyed stream of one MatchUpdate, in the order the keys are added.
class MatchUpdate {
public:
    explicit MatchUpdate(const std::string& lobbyId);
    MatchUpdate& grid(std::uint8_t width, std::uint8_t height, const std::vector<std::uint8_t>& cells);
    MatchUpdate& timer(std::uint64_t milliseconds);
    MatchUpdate& phase(wire::MatchPhase value);
    MatchUpdate& teams(const std::vector<std::pair<std::string, std::int32_t>>& pairs);
    MatchUpdate& winner(std::uint32_t value);
    MatchUpdate& gameMode(std::uint32_t value);
    MatchUpdate& gemSlots(const std::vector<bool>& slots); // ten
    MatchUpdate& teamBases(const std::map<std::uint8_t, std::pair<std::int16_t, std::int16_t>>& bases);
    MatchUpdate& flamePoints(const std::vector<std::pair<std::int16_t, std::int16_t>>& points);
    operator const wire::Writer&() const { return writer; }

private:
    wire::Writer writer;
};

// A Classic match running on an empty 16 x 16 floor: "demo" (team 1, base at -100, -100) against the Fireball
// "brimble" (base at the middle), three minutes and three seconds left.
MatchUpdate classicMatchOfDemoAndBrimble(const std::string& lobbyId);
// The lobby of that match: "demo" (user 1) and "brimble" (user 200), both ready.
wire::Writer rosterOfDemoAndBrimble(const std::string& lobbyId);

struct PlayerState {
    std::string name;
    std::uint64_t sequence = 1;
    float x = 0.0f; // world units (sent in hundredths)
    float y = 0.0f;
    std::uint8_t radius = 8;
    std::uint8_t lives = 3;
    std::map<std::uint16_t, std::uint32_t> effects;
    bool docked = false;
    std::uint8_t dockProgress = 0;
};
wire::Writer playerState(const std::string& lobbyId, const PlayerState& state);
// The two players of classicMatchOfDemoAndBrimble apart, three lives each: "demo" at -60, -60 (beside its base),
// "brimble" at 60, 60 and larger.
std::array<wire::Writer, 2> statesOfDemoAndBrimble(const std::string& lobbyId, std::uint64_t sequence);

// MatchEvent kind 3, event 0: an item appears at whole units (x, y).
wire::Writer itemCreated(const std::string& lobbyId, std::uint16_t id, std::uint16_t type, std::int16_t x,
                         std::int16_t y);
// MatchEvent kind 3, event 1.
wire::Writer itemCollected(const std::string& lobbyId, std::uint16_t id);
// MatchEvent kind 1.
wire::Writer roundReset(const std::string& lobbyId);
// MatchEvent kind 2: the named player was hit at whole units (x, y).
wire::Writer hit(const std::string& lobbyId, const std::string& name, std::int16_t x, std::int16_t y);

} // namespace rz::test::script
