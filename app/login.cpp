#include "app/login.hpp"

#include "app/frame_drawables.hpp"
#include "app/frame_state.hpp"
#include "online/startup_login.hpp"
#include "resources/session_log.hpp"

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
    const std::optional<std::string> token = tokenFromCommandLine(argc, argv);
    if (token)
        addLogSecret(*token); // before any line could carry it
    logInAtStartup(token);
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
