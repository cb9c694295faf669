#include "app/login.hpp"

#include "app/frame_drawables.hpp"
#include "app/frame_state.hpp"
#include "online/startup_login.hpp"

#include <cstring>

namespace rz {

std::optional<std::string> tokenFromCommandLine(int argc, char** argv)
{
    if (argc >= 3 && argv[1] && std::strcmp(argv[1], "-token") == 0 && argv[2])
        return std::string(argv[2]);
    return std::nullopt;
}

void logInFromCommandLine(int argc, char** argv)
{
    logInAtStartup(tokenFromCommandLine(argc, argv));
}

void prepareUserBadge()
{
    const AccountBadge account = prepareAccountBadge();
    sf::CircleShape& badge = frameDrawables().avatarBadge;
    badge.setTexture(account.avatar);
    badge.setOutlineColor(sf::Color::Black);
    badge.setOutlineThickness(0.5f);
    frameState().accent.aimAtRankColour(account.rankColour);
}

} // namespace rz
