#pragma once
// The steering direction: x grows to the right, y downward, each in -1..1. The control thread samples it every
// 2 ms; the keyboard is read directly, the controller through the frame loop's per-frame copy.
#include "net/input_mode.hpp"

#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <array>
#include <cstdint>

namespace rz {

struct DirectionKeys {
    bool up = false;    // W unless rebound
    bool left = false;  // A
    bool down = false;  // S
    bool right = false; // D
};

// The keys that steer, in the order up, left, down, right. The frame loop sets them from the player's settings;
// the control thread reads them at every sample.
using MovementKeys = std::array<sf::Keyboard::Key, 4>;
constexpr MovementKeys DefaultMovementKeys = {sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D};
void setMovementKeys(const MovementKeys& keys);
MovementKeys movementKeys();

// The stick's dead zone on |x| + |y|; the player may set it between 0.05 and 0.5.
constexpr float DefaultStickDeadZone = 0.14f;
void setStickDeadZone(float deadZone);
float stickDeadZone();

// Opposite keys cancel; any other combination is normalised to length 1.
sf::Vector2f keyboardDirection(const DirectionKeys& keys);
// The left stick / 100, not normalised; (0, 0) when disconnected or inside the dead zone (|x| + |y| < deadZone).
sf::Vector2f controllerDirection(const ControllerSnapshot& controller, float deadZone = DefaultStickDeadZone);
// By input mode: 1 keyboard, 2 controller, 4 the keyboard unless it is at rest, then the controller; else (0, 0).
sf::Vector2f chooseDirection(std::int32_t mode, sf::Vector2f keyboard, sf::Vector2f controller);

// The movement keys as the keyboard holds them now. The first call opens a display connection that only the calling
// thread (the control thread) uses afterwards.
DirectionKeys directionKeysDown();
// The direction for the current input mode, from the keys now and the controller as last captured.
sf::Vector2f sampleDirection();

// One axis of the PlayerMove message: the component x 100, truncated toward zero.
std::int8_t moveAxis(float component);

} // namespace rz
