#pragma once
// The lobby screen: player cards, map, game rules, chat and the start countdown (client state 2, match phase 1).
// Keys reach it through the frame loop's one handler each (app/actions); the screen adds its buttons and the
// chat's click-to-focus.
namespace rz {

// Input, sends, the countdown's ticks; then the picture of what that left.
void updateLobbyScreen();
void drawLobbyScreen();
// The "available-powerups" popup's content; the frame loop's tooltip draws it with its fade as the opacity.
void drawAvailablePowerupsPanel(float opacity);

} // namespace rz
