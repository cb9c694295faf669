#pragma once
// The pieces the lobby screen is drawn from, one file each; all frame loop only.
#include "app/lobby_layout.hpp"

#include <SFML/Graphics/Color.hpp>

#include <string>

namespace sf {
class RenderTarget;
class Text;
}

namespace rz {

// The five player cards with their colour fades, names, ready marks, avatars and muted marks.
void drawPlayerCards(sf::RenderTarget& target, const LobbyLayout& layout);
// The miniature arena and, over it, the effect layer where the lobby flame burns.
void drawLobbyMap(sf::RenderTarget& target, const LobbyLayout& layout);
// The three rule rows; hovering "< List >" asks the frame loop for the powerups tooltip.
void drawGameRules(sf::RenderTarget& target, const LobbyLayout& layout);
// The pointer over "< List >" calls up the available-powerups popup this frame.
void updateGameRules(const LobbyLayout& layout);
// The chat box as updateLobbyChat left it: the shown lines and the line being typed. Reads only.
void drawLobbyChat(sf::RenderTarget& target, const LobbyLayout& layout);
// A right click on a card mutes or unmutes its player (never the local one). Before the cards are drawn.
void updatePlayerCards(const LobbyLayout& layout);

// Shared by the pieces: a panel's backdrop and glass frame, and a heading above it.
void drawPanel(sf::RenderTarget& target, const sf::FloatRect& area);
void drawHeading(sf::RenderTarget& target, const LobbyLayout& layout, const std::string& text, float x, float panelTop);

} // namespace rz
