#pragma once
// What the lobby screen decides, apart from drawing it: the countdown's seconds, the rules' labels and the powerup
// sections of the tooltip. (The card colours fade with the lobby state's slot colours.)
#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace rz {

// The seconds "GAME STARTS IN" shows for the remaining milliseconds: tenths are rounded up to the next second
// (2350 ms shows 3, 2050 ms shows 2).
std::int32_t lobbyCountdownSeconds(std::int32_t remainingMilliseconds);

// wire::GameModeClassic "Classic", wire::GameModeTreasury "Treasury", anything else "???".
std::string gameModeLabel(std::uint32_t gameMode);
// wire::QueueCasual "Casual", wire::QueueRanked "Ranked", anything else "???".
std::string queueTypeLabel(std::uint32_t queueType);

// The tooltip's two sections: powerups of this game only, and those every game has (2, 4, 6, 7 and 8).
struct PowerupSections {
    std::vector<std::uint32_t> rorezidoOnly;
    std::vector<std::uint32_t> all;
};
PowerupSections splitPowerups(const std::vector<std::uint32_t>& available);
// "particle/powerup_" + the id, padded to two digits.
std::string powerupIconName(std::uint32_t id);

// The chat label of a sender: "$server" is the server itself.
bool isServerSender(const std::string& sender);
const sf::Color ServerChatColour(0, 255, 255);

} // namespace rz
