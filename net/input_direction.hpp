#pragma once
// The steering direction: x grows to the right, y downward, each in -1..1. The control thread samples it every
// 2 ms; the keyboard is read directly, the controller through the frame loop's per-frame copy.
#include "net/input_mode.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace rz {

struct DirectionKeys {
    bool up = false;    // W
    bool left = false;  // A
    bool down = false;  // S
    bool right = false; // D
};

// Opposite keys cancel; any other combination is normalised to length 1.
sf::Vector2f keyboardDirection(const DirectionKeys& keys);
// The left stick / 100, not normalised; (0, 0) when disconnected or inside the dead zone (|x| + |y| < 0.14).
sf::Vector2f controllerDirection(const ControllerSnapshot& controller);
// By input mode: 1 keyboard, 2 controller, 4 the keyboard unless it is at rest, then the controller; else (0, 0).
sf::Vector2f chooseDirection(std::int32_t mode, sf::Vector2f keyboard, sf::Vector2f controller);

// W, A, S, D as the keyboard holds them now. The first call opens a display connection that only the calling
// thread (the control thread) uses afterwards.
DirectionKeys directionKeysDown();
// The direction for the current input mode, from the keys now and the controller as last captured.
sf::Vector2f sampleDirection();

// One axis of the PlayerMove message: the component x 100, truncated toward zero.
std::int8_t moveAxis(float component);

} // namespace rz
