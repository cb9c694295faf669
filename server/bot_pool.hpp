#pragma once
// The seeded bot accounts that fill lobbies: each sits in at most one lobby at a time.
#include "server/database.hpp"
#include "server/lobby.hpp"

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace rz::server {

class BotPool {
public:
    explicit BotPool(std::vector<Account> accounts);

    // A free bot, picked at random, as a ready lobby member; none when every bot is seated.
    std::optional<LobbyMember> take(std::mt19937& random);
    void release(const LobbyMember& bot);
    std::size_t freeCount() const { return accounts.size() - seated.size(); }

private:
    std::vector<Account> accounts;
    std::set<std::int32_t> seated;
};

// One of the few things a bot says now and then in a lobby.
const std::string& botChatLine(std::mt19937& random);

} // namespace rz::server
