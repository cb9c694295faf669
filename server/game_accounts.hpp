#pragma once
// The game server's view of the accounts: the few questions it asks, so that its logic can be driven
// by the SQLite store in the process and by accounts held in memory in tests.
#include "server/database.hpp"

#include <optional>
#include <string>
#include <vector>

namespace rz::server {

class AccountDirectory {
public:
    virtual ~AccountDirectory() = default;
    virtual std::optional<Account> accountByToken(const std::string& token) = 0;
    virtual std::vector<Account> botAccounts() = 0;
    virtual Statistics statistics(std::int32_t accountId) = 0;
};

class DatabaseAccountDirectory : public AccountDirectory {
public:
    explicit DatabaseAccountDirectory(Database& database)
        : database(database)
    {
    }
    std::optional<Account> accountByToken(const std::string& token) override;
    std::vector<Account> botAccounts() override;
    Statistics statistics(std::int32_t accountId) override;

private:
    Database& database;
};

} // namespace rz::server
