/*
 * Pure helpers for the lobby screen: turn milliseconds into a rounded-up countdown, map mode and
 * queue codes to labels, sort powerup ids into two sections and build their icon paths.
 */
#include "net/lobby_screen_logic.hpp"

namespace rz {

std::int32_t lobbyCountdownSeconds(std::int32_t remainingMilliseconds)
{
    const std::int32_t tenths = remainingMilliseconds / 100;
    const std::int32_t seconds = tenths / 10;
    // Rounds up at tenth-of-a-second precision: 2350 ms gives 23 tenths, 2 s and a remainder of 3,
    // so 3; 2050 ms gives exactly 2, because the last 50 ms are dropped.
    return tenths - 10 * seconds > 0 ? seconds + 1 : seconds;
}

std::string gameModeLabel(std::uint32_t gameMode)
{
    switch (gameMode) {
    case 512: return "Classic";
    case 513: return "Treasury";
    default: return "???";
    }
}

std::string queueTypeLabel(std::uint32_t queueType)
{
    switch (queueType) {
    case 768: return "Casual";
    case 769: return "Ranked";
    default: return "???";
    }
}

PowerupSections splitPowerups(const std::vector<std::uint32_t>& available)
{
    PowerupSections sections;
    for (std::uint32_t id : available) {
        const bool everyGame = id == 2 || id == 4 || id == 6 || id == 7 || id == 8;
        (everyGame ? sections.all : sections.rorezidoOnly).push_back(id);
    }
    return sections;
}

std::string powerupIconName(std::uint32_t id)
{
    std::string digits = std::to_string(id);
    // Pads single digits: id 5 gives powerup_05, while 12 stays as it is.
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return "particle/powerup_" + digits;
}

bool isServerSender(const std::string& sender)
{
    return sender == "$server";
}

} // namespace rz
