#pragma once
// Where a finished match leaves its statistics: the SQLite store in the server, memory in tests.
#include "server/database.hpp"

#include <cstdint>
#include <vector>

namespace rz::server {

class MatchRecords {
public:
    virtual ~MatchRecords() = default;
    // Every member's counters of one match, all or nothing.
    virtual bool applyMatchStatistics(const std::vector<StatisticsDelta>& deltas) = 0;
    virtual Statistics statistics(std::int32_t accountId) = 0;
};

class DatabaseMatchRecords : public MatchRecords {
public:
    explicit DatabaseMatchRecords(Database& database)
        : database(database)
    {
    }
    bool applyMatchStatistics(const std::vector<StatisticsDelta>& deltas) override
    {
        return database.applyMatchStatistics(deltas);
    }
    Statistics statistics(std::int32_t accountId) override { return database.statistics(accountId); }

private:
    Database& database;
};

} // namespace rz::server
