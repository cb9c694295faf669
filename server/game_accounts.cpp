/*
 * Forwards each of the three questions unchanged to the referenced Database, whose mutex
 * serializes calls coming from any thread.
 */
#include "server/game_accounts.hpp"

namespace rz::server {

std::optional<Account> DatabaseAccountDirectory::accountByToken(const std::string& token)
{
    return database.accountByToken(token);
}

std::vector<Account> DatabaseAccountDirectory::botAccounts()
{
    return database.botAccounts();
}

Statistics DatabaseAccountDirectory::statistics(std::int32_t accountId)
{
    return database.statistics(accountId);
}

} // namespace rz::server
