/*
 * Keeps accounts in a list and statistics in a map, and answers the AccountDirectory queries from
 * them by linear search; add and its two helpers fill the list, setStatistics the map.
 */
#pragma once
// Accounts held in memory, for the game logic without a database: the tests, the fuzz target and the
// benchmark fill one with their own humans and bots.
#include "server/game_accounts.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rz::server {

class MemoryAccountDirectory : public AccountDirectory {
public:
    // Appends without checking for a repeated id or token; lookups then return the first match in
    // insertion order.
    void add(const Account& account) { accounts.push_back(account); }

    void addHuman(std::int32_t id, const std::string& token, const std::string& userName,
                  const std::string& displayName)
    {
        Account account;
        account.id = id;
        account.token = token;
        account.userName = userName;
        account.displayName = displayName;
        add(account);
    }

    void addBot(std::int32_t id, const std::string& userName, const std::string& displayName = "")
    {
        Account bot;
        bot.id = id;
        bot.userName = userName;
        bot.displayName = displayName;
        bot.bot = true;
        add(bot);
    }

    void setStatistics(std::int32_t id, const Statistics& statistics) { stats[id] = statistics; }

    // Bots are skipped, so a bot account is never returned here, whatever its token.
    std::optional<Account> accountByToken(const std::string& token) override
    {
        for (const Account& account : accounts)
            if (!account.bot && account.token == token)
                return account;
        return std::nullopt;
    }

    std::vector<Account> botAccounts() override
    {
        std::vector<Account> bots;
        for (const Account& account : accounts)
            if (account.bot)
                bots.push_back(account);
        return bots;
    }

    // An id with no statistics set gets a value-initialised Statistics, so an unknown id and a new
    // account look alike.
    Statistics statistics(std::int32_t id) override
    {
        const auto found = stats.find(id);
        return found == stats.end() ? Statistics{} : found->second;
    }

private:
    std::vector<Account> accounts;
    std::map<std::int32_t, Statistics> stats;
};

} // namespace rz::server
