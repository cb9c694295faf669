#pragma once
// Decoders for the game server's match datagrams (PlayerMove, MatchEvent), for tests that look at them.
#include "protocol/wire.hpp"
#include "tests/support/server_messages.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rz::test {

struct PlayerMoveView {
    std::string lobbyId;
    std::string name;
    wire::PlayerMoveState state;
    std::map<std::uint16_t, std::uint32_t> effects; // the same pairs, by key
};

// Every kind in one struct; the fields a kind does not carry stay at their defaults.
struct MatchEventView {
    std::string lobbyId;
    std::uint32_t kind = 0;      // 1 reset, 2 hit, 3 item/player event, 4 sparks
    std::uint32_t itemEvent = 0; // kind 3: 0 created, 1 collected, 2 player event
    std::uint16_t id = 0;
    std::uint16_t typeOrCode = 0; // created: item type; player event: code
    std::string name;             // kinds 2, 4 and player events
    std::int16_t x = 0, y = 0;    // kinds 2, 4 and created (whole units); player event: A (hundredths)
    std::int16_t bx = 0, by = 0;  // player event: B (hundredths)
};

std::optional<PlayerMoveView> readPlayerMove(const Bytes& datagram);
std::optional<MatchEventView> readMatchEvent(const Bytes& datagram);

} // namespace rz::test
