#include "online/startup_login.hpp"

#include "online/avatar_cache.hpp"
#include "online/login.hpp"
#include "online/rank_colour.hpp"
#include "online/user.hpp"
#include "resources/log.hpp"

namespace rz {

std::string loginFromCommandLine(int argc, const char* const* argv)
{
    User& user = localUser();
    const bool tokenGiven = argc >= 3 && std::string(argv[1]) == "-token";
    // A failed login is not reported as a success: it writes the line of a run without a token.
    if (tokenGiven && loginWithToken(user, argv[2]))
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
    const sf::Color rankColour = user.id != -1 ? getRankColour(user.rank, user.username) : sf::Color(0, 120, 255);
    badge.accentTarget = {rankColour.r * 0.8f, rankColour.g * 0.8f, rankColour.b * 0.8f};
    return badge;
}

} // namespace rz
