#pragma once
// The practice server's accounts and statistics, in one SQLite file shared by the game server and the
// web service. Created and seeded on first open. Every member function is safe to call from any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rz::server {

struct Account {
    std::int32_t id = -1; // below 65536: the roster carries it as u16
    std::string token;    // empty for bots (they never log in)
    std::string userName; // "user" record line; chat and rosters carry it
    std::string displayName;
    std::string realName;
    std::int32_t rank = 0;
    std::string sex;
    std::string groups;
    bool bot = false;
};

// The eight counters, in the order of the statistics message.
struct Statistics {
    std::int32_t gearletGames = 0;
    std::int32_t fireballGames = 0;
    std::int32_t gearletWins = 0;
    std::int32_t fireballWins = 0;
    std::int32_t kills = 0;
    std::int32_t gemsCollected = 0;
    std::int32_t powerupsCollected = 0;
    std::int32_t deaths = 0;
};

struct StatisticsDelta {
    std::int32_t accountId = -1;
    Statistics add;
};

class Database {
public:
    // Opens (creating and seeding when missing) the database file; throws std::runtime_error on failure.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::optional<Account> accountByToken(const std::string& token);
    std::optional<Account> accountByUserName(const std::string& userName);
    std::optional<Account> accountById(std::int32_t id);
    std::vector<Account> botAccounts();

    Statistics statistics(std::int32_t accountId);
    Statistics globalStatistics(); // summed over all accounts
    // All deltas of one match in one transaction: wholly applied or not at all.
    bool applyMatchStatistics(const std::vector<StatisticsDelta>& deltas);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace rz::server
