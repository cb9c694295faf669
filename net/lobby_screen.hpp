#pragma once
// The lobby screen: player cards, game rules and chat (client state 2, match phase 1).
namespace rz {

void drawLobbyScreen();

} // namespace rz
