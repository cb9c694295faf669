#pragma once
// Match tests without sockets: statistics kept in memory, short match timings, and readers that pick the
// match datagrams out of an outbox.
#include "server/match_records.hpp"
#include "server/match_session.hpp"
#include "tests/server/logic_harness.hpp"
#include "tests/support/match_views.hpp"

#include <map>
#include <vector>

namespace rz::test {

class MemoryRecords : public server::MatchRecords {
public:
    bool applyMatchStatistics(const std::vector<server::StatisticsDelta>& deltas) override
    {
        batches.push_back(deltas);
        for (const server::StatisticsDelta& delta : deltas) {
            server::Statistics& s = totals[delta.accountId];
            s.gearletGames += delta.add.gearletGames;
            s.fireballGames += delta.add.fireballGames;
            s.gearletWins += delta.add.gearletWins;
            s.fireballWins += delta.add.fireballWins;
            s.kills += delta.add.kills;
            s.gemsCollected += delta.add.gemsCollected;
            s.powerupsCollected += delta.add.powerupsCollected;
            s.deaths += delta.add.deaths;
        }
        return true;
    }
    server::Statistics statistics(std::int32_t accountId) override { return totals[accountId]; }

    std::vector<std::vector<server::StatisticsDelta>> batches; // one per applyMatchStatistics call
    std::map<std::int32_t, server::Statistics> totals;
};

// Times short enough for a whole match in a test, long enough for several key-2 resends.
inline server::GameSettings shortMatchSettings()
{
    server::GameSettings settings = quietSettings();
    settings.countdownMs = 1000;
    settings.classicMatchMs = 7000;
    settings.treasuryMatchMs = 7000;
    settings.resultsMs = 2000;
    settings.roundReadyWaitMs = 3000;
    return settings;
}

inline std::vector<PlayerMoveView> playerMovesTo(const Outbox& out, const Endpoint& to)
{
    std::vector<PlayerMoveView> moves;
    for (const Bytes& bytes : sentTo(out, to))
        if (auto move = readPlayerMove(bytes))
            moves.push_back(*move);
    return moves;
}

inline std::vector<MatchEventView> matchEventsTo(const Outbox& out, const Endpoint& to)
{
    std::vector<MatchEventView> events;
    for (const Bytes& bytes : sentTo(out, to))
        if (auto event = readMatchEvent(bytes))
            events.push_back(*event);
    return events;
}

} // namespace rz::test
