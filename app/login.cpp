#include "app/login.hpp"

#include "app/frame_drawables.hpp"
#include "app/frame_state.hpp"
#include "online/avatar_cache.hpp"
#include "online/startup_login.hpp"
#include "resources/session_log.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <cstring>

namespace rz {

namespace {

// What the badge and the accent have taken so far from the account's lookups. Frame loop only.
struct BadgeProgress {
    const sf::Texture* avatar = nullptr; // the account's own picture entry
    const sf::Texture* shown = nullptr;  // what the badge draws now
    sf::Vector2u shownSize;
    bool pictureFinal = false;
    bool accentAimed = false;
};

BadgeProgress& badgeProgress()
{
    static BadgeProgress progress;
    return progress;
}

void updateUserBadge()
{
    BadgeProgress& progress = badgeProgress();
    if (!progress.pictureFinal) {
        // The default picture stands in until the account's own lands; the rectangle follows each new picture.
        const sf::Texture* shown = shownAvatar(progress.avatar);
        const sf::Vector2u size = shown ? shown->getSize() : sf::Vector2u();
        if (shown != progress.shown || size != progress.shownSize) {
            frameDrawables().avatarBadge.setTexture(shown, true);
            progress.shown = shown;
            progress.shownSize = size;
        }
        progress.pictureFinal = shown == progress.avatar && size.x > 0;
    }
    if (!progress.accentAimed) {
        if (const std::optional<sf::Color> colour = accountRankColour()) {
            frameState().accent.aimAtRankColour(*colour);
            progress.accentAimed = true;
        }
    }
}

} // namespace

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
    badge.setOutlineColor(sf::Color::Black);
    badge.setOutlineThickness(0.5f);
    badgeProgress() = BadgeProgress();
    badgeProgress().avatar = account.avatar;
    updateUserBadge();
}

void applyLandedWebResults()
{
    createLandedAvatarTextures();
    updateUserBadge();
}

} // namespace rz
