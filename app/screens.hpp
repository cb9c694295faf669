#pragma once
// The screens of the client states, and the one switch that picks them. Each frame first updates the screen
// (input, sends, state changes and the sounds that go with them), then draws the screen it updated, which
// only reads state.
namespace rz {

enum class Screen {
    Settings,   // over the main menu or the lobby, while open
    MainMenu,   // client state 0
    Joining,    // state 1: only the caption
    Lobby,      // state 2 outside a running match
    InGame,     // state 2, match phase 2: the arena and HUD, the automatic Ready
    Results,    // state 2, match phase 3
    Statistics, // state 4
};

// Picks the screen from the settings screen, the client state and, in a lobby, the match phase, and updates
// it; answers the screen this frame draws.
Screen updateCurrentScreen();
void drawScreen(Screen screen);

void updateMainMenu();
void drawMainMenu();
void updateInGameScreen();
void drawInGameScreen();
void updateResults();
void drawResults();
void updateStatsScreen();
void drawStatsScreen();

// The match or its results take the whole screen: no top bar, and no cursor while the match runs.
bool matchShown();
bool matchRunning();

} // namespace rz
