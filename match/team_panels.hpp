#pragma once
// The four Gearlet team panels beside the arena: who plays each team, their lives and avatar, and a colour strip
// that fades toward the team's colour. Frame loop only.
#include "match/arena_snapshot.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <array>

namespace sf {
class RenderTarget;
}

namespace rz {

struct PanelColour {
    std::array<float, 3> target{140.0f, 140.0f, 140.0f};
    std::array<float, 3> current{0.0f, 0.0f, 0.0f};
};
// One entry per team number 0 to 4 (the panels show 1 to 4).
using PanelColours = std::array<PanelColour, 5>;
PanelColours& panelColours();

// One frame of the tween: each channel moves a twelfth of the way to its target and snaps within 0.01.
void stepPanelColour(PanelColour& colour);

// The first record of the team, or null; a panel is empty without one or when it has no lives left.
const PlayerView* teamPlayer(const ArenaSnapshot& snapshot, std::int32_t team);
bool panelEmpty(const PlayerView* player);
// How bright the strip's bright end is: 0.9 of the colour, 0.3 for an empty panel.
float stripScale(bool empty);
// Pip places: five while lives is below 6, else one per life.
std::int32_t pipPlaces(std::int32_t lives);

// Team 1 to 4's panel with its outline, in window units: everything in it is painted opaquely.
sf::FloatRect teamPanelArea(std::int32_t team, float windowWidth, float windowHeight);

void drawTeamPanels(sf::RenderTarget& target, const ArenaSnapshot& snapshot, float windowWidth, float windowHeight);

} // namespace rz
