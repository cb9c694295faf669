#pragma once
// The mouse as the frame sees it: position, scaled position for hit tests, movement and button phases.
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Mouse.hpp>

#include <cstdint>

namespace rz {

enum ButtonPhase : std::int32_t { ButtonUp = 0, ButtonPressed = 1, ButtonHeld = 2, ButtonReleased = 3 };

struct MouseState {
    std::int32_t x = 0, y = 0;             // window pixels
    std::int32_t scaledX = 0, scaledY = 0; // x and y times the mouse scale, truncated: widgets use these
    std::int32_t dx = 0, dy = 0;           // movement since the previous frame
    std::int32_t buttons[3] = {ButtonUp, ButtonUp, ButtonUp}; // left, right, middle
    float scale = 1.0f; // "window.width" / window pixel width, set once at start-up
    float wheel = 0.0f; // vertical wheel notches since the frame began, positive away from the player
};

// The frame group's mouse (app/frame_state.hpp). Frame loop only.
MouseState& mouse();

// Start of a frame: new position, scaled position, movement; pressed becomes held, released becomes up.
void advanceMouse(MouseState& state, sf::Vector2i position);
// Button events: left, right and middle only; other buttons leave the state alone.
void pressMouseButton(MouseState& state, sf::Mouse::Button button);
void releaseMouseButton(MouseState& state, sf::Mouse::Button button);

} // namespace rz
