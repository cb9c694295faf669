#pragma once
// Crafted server datagrams for the lobby handler tests; deliver() (match_world.hpp) hands them to the real
// dispatcher on the calling thread, standing in for the packet thread.
#include "protocol/wire.hpp"
#include "tests/support/match_world.hpp"

#include <string>
#include <vector>

namespace rz::test {

wire::Writer joinLobbyMessage(const std::string& lobbyId);
wire::Writer rosterMessage(const std::string& lobbyId, const std::vector<wire::RosterEntry>& entries);
wire::Writer readyMessage(const std::string& lobbyId, const std::vector<wire::ReadyEntry>& entries);
wire::Writer chatLineMessage(const std::string& sender, const std::string& text);

// The names of the published roster, in order.
std::vector<std::string> rosterNames();

} // namespace rz::test
