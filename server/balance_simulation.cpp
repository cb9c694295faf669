/*
 * Plays whole matches with bots in every seat. Each match is built by setUpMatch, then steerBot
 * runs for every player and the world steps until it reports an outcome. The winners are tallied
 * per mode.
 */
#include "server/balance_simulation.hpp"

#include "server/game_settings.hpp"
#include "server/match_setup.hpp"
#include "server/sim_bots.hpp"

#include <vector>

namespace rz::server {

wire::Winner playBotMatch(const LobbyDefinition& lobby, std::uint32_t seed)
{
    const GameSettings timings;
    const std::int64_t lengthMs =
        lobby.gameMode == wire::GameModeTreasury ? timings.treasuryMatchMs : timings.classicMatchMs;
    std::vector<MatchEntrant> bots;
    for (int i = 1; i <= static_cast<int>(LobbySeats); ++i)
        bots.push_back({"bot" + std::to_string(i), -1, true});
    const auto world = setUpMatch(lobby, rules::ticksOfMs(lengthMs), seed, bots);

    // Each bot keeps its own memory between ticks, indexed like world->players; the events each
    // step produces are cleared without being read.
    std::vector<SimBotMemory> memory(world->players.size());
    std::vector<SimEvent> events;
    while (!world->outcome()) {
        for (std::size_t i = 0; i < world->players.size(); ++i)
            steerBot(*world, static_cast<int>(i), memory[i]);
        events.clear();
        world->step(events);
    }
    return *world->outcome();
}

BalanceReport simulateBotMatches(int matchesPerMode, std::uint32_t seed)
{
    std::vector<const LobbyDefinition*> classic;
    std::vector<const LobbyDefinition*> treasury;
    for (const LobbyDefinition& lobby : lobbyCatalogue())
        (lobby.gameMode == wire::GameModeTreasury ? treasury : classic).push_back(&lobby);

    BalanceReport report;
    const auto play = [&](const std::vector<const LobbyDefinition*>& lobbies, SideWins& wins) {
        for (int match = 0; match < matchesPerMode && !lobbies.empty(); ++match) {
            // The lobbies of a mode are played in turn: with three classic lobbies, matches 0..6
            // use lobbies 0, 1, 2, 0, 1, 2, 0. A mode without lobbies plays no matches.
            const LobbyDefinition& lobby = *lobbies[static_cast<std::size_t>(match) % lobbies.size()];
            // Each match gets its own seed from the run's seed, the lobby id and the match number,
            // so a rerun repeats every match. Any winner other than the Fireball counts for the
            // Gearlets.
            const wire::Winner winner =
                playBotMatch(lobby, matchSeed(seed, lobby.id, static_cast<std::uint32_t>(match)));
            ++(winner == wire::WinnerFireball ? wins.fireball : wins.gearlets);
        }
    };
    play(classic, report.classic);
    play(treasury, report.treasury);
    return report;
}

std::string balanceReportText(const BalanceReport& report)
{
    const auto line = [](const char* mode, const SideWins& wins) {
        return std::string(mode) + ": fireball " + std::to_string(wins.fireball) + " gearlets "
            + std::to_string(wins.gearlets) + "\n";
    };
    return line("classic", report.classic) + line("treasury", report.treasury);
}

} // namespace rz::server
