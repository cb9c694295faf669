#pragma once
// The screens of the client states and the one switch that picks them.
namespace rz {

void drawMainMenu();      // state 0
void drawJoiningScreen(); // state 1: only the caption
void drawInGameScreen();  // state 2, match phase 2: caption "In-game", the arena and HUD, the automatic Ready
void drawResults();       // state 2, match phase 3
void drawStatsScreen();   // state 4

// Picks the screen from the client state and, in a lobby, the match phase.
void drawCurrentScreen();
// The match or its results take the whole screen: no top bar, and no cursor while the match runs.
bool matchShown();
bool matchRunning();

} // namespace rz
