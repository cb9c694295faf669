/*
 * Hands out bot accounts as ready lobby members and records their ids in a set. As a result, take
 * never returns a bot that is already seated until release removes its id again.
 */
#include "server/bot_pool.hpp"

#include <algorithm>
#include <array>

namespace rz::server {

BotPool::BotPool(std::vector<Account> botAccounts)
    : accounts(std::move(botAccounts))
{
    // Accounts whose id cannot travel as u16, or without a name, cannot appear in a roster.
    accounts.erase(std::remove_if(accounts.begin(), accounts.end(),
                                  [](const Account& account) {
                                      return account.id < 0 || account.id > 0xFFFF || account.userName.empty();
                                  }),
                   accounts.end());
}

std::optional<LobbyMember> BotPool::take(std::mt19937& random)
{
    // The free bots are collected anew on each call, and one is drawn uniformly with the caller's
    // generator; the display name falls back to the user name.
    std::vector<const Account*> free;
    for (const Account& account : accounts)
        if (!seated.count(account.id))
            free.push_back(&account);
    if (free.empty())
        return std::nullopt;
    const Account& account = *free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(random)];
    seated.insert(account.id);

    LobbyMember bot;
    bot.userName = account.userName;
    bot.displayName = account.displayName.empty() ? account.userName : account.displayName;
    bot.accountId = account.id;
    bot.ready = true;
    bot.bot = true;
    return bot;
}

void BotPool::release(const LobbyMember& bot)
{
    // Releasing a bot that is not seated leaves the set unchanged.
    seated.erase(bot.accountId);
}

const std::string& botChatLine(std::mt19937& random)
{
    // A function-local static, so the returned reference stays valid for the whole run of the
    // program.
    static const std::array<std::string, 10> lines = {
        "gl hf",
        "ready when you are",
        "who wants to be the Fireball?",
        "I call the yellow base",
        "gems or it didn't happen",
        "nice lobby",
        "watch out for the flames",
        "brb, oiling my gears",
        "let's go!",
        "o/",
    };
    return lines[std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random)];
}

} // namespace rz::server
