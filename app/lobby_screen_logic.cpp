/*
 * Pure helpers that turn wire values into what the lobby screen shows: countdown seconds, mode and
 * queue labels, the split of powerups into two lists, icon names, and the server-sender test.
 */
#include "app/lobby_screen_logic.hpp"

#include "protocol/wire.hpp"

namespace rz {

std::int32_t lobbyCountdownSeconds(std::int32_t remainingMilliseconds)
{
    const std::int32_t tenths = remainingMilliseconds / 100;
    const std::int32_t seconds = tenths / 10;
    // Rounds up as soon as a whole tenth remains: 2100 ms gives 21 tenths and so 3, while 2099
    // truncates to 20 tenths and gives 2.
    return tenths - 10 * seconds > 0 ? seconds + 1 : seconds;
}

std::string gameModeLabel(std::uint32_t gameMode)
{
    switch (gameMode) {
    case wire::GameModeClassic: return "Classic";
    case wire::GameModeTreasury: return "Treasury";
    default: return "???";
    }
}

std::string queueTypeLabel(std::uint32_t queueType)
{
    switch (queueType) {
    case wire::QueueCasual: return "Casual";
    case wire::QueueRanked: return "Ranked";
    default: return "???";
    }
}

PowerupSections splitPowerups(const std::vector<std::uint32_t>& available)
{
    PowerupSections sections;
    for (std::uint32_t id : available) {
        // The five listed ids go to the all list; any other id, known or not, goes to the other
        // list, and input order is kept in both.
        const bool everyGame = id == wire::PowerupBoost || id == wire::PowerupStrongInvulnerable
            || id == wire::PowerupSteam || id == wire::PowerupShield || id == wire::PowerupExtraLife;
        (everyGame ? sections.all : sections.rorezidoOnly).push_back(id);
    }
    return sections;
}

std::string powerupIconName(std::uint32_t id)
{
    std::string digits = std::to_string(id);
    // Single digits are padded, so 7 becomes particle/powerup_07, while 12 stays as it is.
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return "particle/powerup_" + digits;
}

bool isServerSender(const std::string& sender)
{
    return sender == "$server";
}

} // namespace rz
