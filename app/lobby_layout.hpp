#pragma once
// Where the lobby screen puts things: a 1920 x 1080 design scaled by the display metrics (x by sx, y and sizes
// by sy). The cards on the left, the map in the middle, rules and chat on the right, buttons at the bottom.
#include <SFML/Graphics/Rect.hpp>

namespace rz {

struct LobbyLayout {
    float sx = 1.0f;
    float sy = 1.0f;
    sf::FloatRect cardColumn; // five cards of 340 x 100, stacked
    float cardHeight = 100.0f;
    float cardGap = 12.0f;
    sf::FloatRect map; // the miniature arena, with the lobby flame over it
    sf::FloatRect rules;
    sf::FloatRect chat;      // history and the line being typed
    sf::FloatRect countdown; // "GAME STARTS IN" and its seconds, under the map
    sf::FloatRect leaveButton;
    sf::FloatRect readyButton;
    float headingGap = 54.0f; // headings sit this far above their panel
};

LobbyLayout lobbyLayout(float sx, float sy);
// The card of slot 0 to 4.
sf::FloatRect lobbyCard(const LobbyLayout& layout, int slot);
// Whether a point lies inside a rectangle, edges as the buttons count them (left/top in, right/bottom out).
bool insideRect(const sf::FloatRect& rectangle, float x, float y);

} // namespace rz
