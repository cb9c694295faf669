#pragma once
// Bot-only matches at full speed, without sockets or a database: how often each side wins, so that the
// balance of the arenas, the rules and the bots can be checked and tuned in seconds (`--simulate N`).
#include "server/lobby_catalogue.hpp"
#include "server/sim_rules.hpp"

#include <cstdint>
#include <string>

namespace rz::server {

struct SideWins {
    int fireball = 0;
    int gearlets = 0;
};

struct BalanceReport {
    SideWins classic;
    SideWins treasury;
};

// One match of five bots in `lobby`'s arena and mode, at the mode's full length.
wire::Winner playBotMatch(const LobbyDefinition& lobby, std::uint32_t seed);

// `matchesPerMode` matches of each mode, the lobbies of a mode taking turns; the same seed plays the same matches.
BalanceReport simulateBotMatches(int matchesPerMode, std::uint32_t seed);

// "classic: fireball F gearlets G" and "treasury: fireball F gearlets G", one line each.
std::string balanceReportText(const BalanceReport& report);

} // namespace rz::server
