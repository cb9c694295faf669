#pragma once
// The settings screen: Sound, Display and Controls side by side, opened from the main menu or the lobby (while no
// countdown runs) and left with Escape or "Back" for the screen the player came from. Every change is saved to
// settings.ini and applies at once. Frame loop only.
#include "app/player_settings.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <array>
#include <optional>
#include <string>

namespace rz {

// Where the screen puts things, from the display metrics alone.
struct SettingsLayout {
    std::array<sf::FloatRect, 3> panels; // Sound, Display, Controls
    sf::FloatRect backButton;
    float rowHeight = 0.0f;
    float sx = 1.0f, sy = 1.0f;
};
SettingsLayout settingsLayout(float width, float height, float sx, float sy);
// The top-bar button that opens the screen from the main menu and the lobby.
sf::FloatRect settingsButtonArea(float width);

// A slider's value for the pointer at mouseX over a track: low at its left end, high at its right, clamped.
float sliderValueAt(float trackLeft, float trackWidth, float mouseX, float low, float high);

// The frame-limit presets the arrows step through, and the next one either way from a value (a value read
// from the file that is no preset steps to its neighbours).
int stepFrameLimit(int current, int direction, bool background);

// The "Settings" button of the main menu and the lobby: a click opens the screen; drawing only draws.
void updateSettingsButton();
void drawSettingsButton();
bool settingsScreenOpen();
void closeSettingsScreen();
// Closes the screen when the screen it was opened from is gone (a placement from the queue, a countdown, a loss
// of contact) or "Back" is clicked.
void updateSettingsScreen();
// The panels' rows still act as they draw (sliders, steppers, key buttons).
void drawSettingsScreen();

// Escape released while the screen is open: cancels a key being bound, else goes back. True when it acted.
bool onSettingsEscapeReleased();
// A key pressed: binds it while a direction waits for its key.
void onSettingsKeyPressed(int key);

} // namespace rz
