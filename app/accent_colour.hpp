#pragma once
// The accent colour of the menus: eases a twelfth of the way to its target each frame, then snaps.
#include <SFML/Graphics/Color.hpp>

namespace rz {

struct AccentColour {
    float current[3] = {0.0f, 0.0f, 0.0f};
    float target[3] = {0.0f, 0.0f, 0.0f};

    // Target = rank colour x 0.8 per channel.
    void aimAtRankColour(sf::Color rank);
    void step();
    sf::Color colour() const;
};

// The rank colour used when there is no logged-in user.
inline const sf::Color defaultRankColour(0, 120, 255);

} // namespace rz
