#include "online/startup_login.hpp"

#include "online/avatar_cache.hpp"
#include "online/login.hpp"
#include "online/rank_colour.hpp"
#include "online/user.hpp"
#include "resources/log.hpp"

namespace rz {

std::string logInAtStartup(const std::optional<std::string>& token)
{
    User& user = localUser();
    // A failed login is not reported as a success: it writes the line of a run without a token.
    if (token && loginWithToken(user, *token))
        logLine("Logged in as Orvane user " + user.username + " (" + user.displayName + ")");
    else
        logLine("Local user");
    return user.id != -1 ? user.username : std::string();
}

AccountBadge prepareAccountBadge()
{
    User& user = localUser();
    AccountBadge badge;
    badge.avatar = avatarTexture(user);
    badge.rankColour = accountRankColour();
    return badge;
}

std::optional<sf::Color> accountRankColour()
{
    const User& user = localUser();
    return user.id != -1 ? findRankColour(user.rank, user.username) : sf::Color(0, 120, 255);
}

} // namespace rz
