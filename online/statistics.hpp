#pragma once
// The two statistics records: the local player's (sent by the game server) and the global ones
// (fetched from the web service for the statistics screen). Eight counters plus derived totals and
// win rates, each a SettingValue.
#include "online/setting_value.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace rz::wire {
class Reader;
}

namespace rz {

using StatisticsRecord = std::map<std::string, SettingValue>;

// The counters in message order: "gearlet_games", "fireball_games", "gearlet_wins", "fireball_wins",
// "kills", "gems_collected", "powerups_collected", "deaths".
extern const char* const StatisticsCounterKeys[8];

// True when a statistics message for `account` belongs to the local user (its id extended with its sign).
bool isLocalAccount(std::uint64_t account);

// The dispatcher's entry for a statistics message whose account field has been read and found to be
// the local user's: reads the eight counters (missing ones are 0) into the player statistics.
void receiveStatistics(wire::Reader& body);

// Asks the web service for the global counters ("gearstats", op=3) and loads the answer; true when it was
// accepted. Blocks on the web call.
bool fetchGlobalStatistics();
// Accepts an answer of exactly nine ":"-separated fields (true); anything else changes nothing (false).
bool loadGlobalStatistics(const std::string& text);

// Where the latest request for the global statistics stands.
enum class GlobalStatisticsState { Loading, Loaded, Unavailable };

// One visit of the statistics screen: fetches the global statistics anew on the web worker and answers at once.
// Until the answer lands the state is Loading; an answer from an earlier visit does not count for this one.
void requestGlobalStatistics();
GlobalStatisticsState globalStatisticsState();

// Writes "total-games", "total-wins", "overall-winrate", "gearlet-winrate", "fireball-winrate".
// The caller holds the statistics lock when `record` is one of the two shared records.
void computeDerivedStatistics(StatisticsRecord& record);

// "66.66%" (truncated, not rounded) or "N/A" when there are no games.
std::string winRateText(float wins, std::int32_t gamesAsInt, float games);

// Copies taken under the statistics lock: the packet thread rewrites the records' texts while the
// frame loop draws them, so readers never look into the shared maps directly.
StatisticsRecord playerStatistics();
StatisticsRecord globalStatistics();

} // namespace rz
