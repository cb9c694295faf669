#include "app/login.hpp"

#include "app/frame_drawables.hpp"
#include "app/frame_state.hpp"
#include "online/user.hpp"
#include "resources/log.hpp"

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
    // The token login by the web service comes with the online-services work; until then every start
    // is a local one.
    (void)tokenFromCommandLine(argc, argv);
    logLine("Local user");
}

void prepareUserBadge()
{
    sf::CircleShape& badge = frameDrawables().avatarBadge;
    if (const sf::Texture* avatar = localUser().avatar)
        badge.setTexture(avatar);
    badge.setOutlineColor(sf::Color::Black);
    badge.setOutlineThickness(0.5f);
    // The rank colour of a logged-in user comes with the profile lookups; a local user has the default.
    frameState().accent.aimAtRankColour(defaultRankColour);
}

} // namespace rz
