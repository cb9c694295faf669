#include "net/input_direction.hpp"

#include "net/key_names.hpp"

#include <X11/Xlib.h>

#include <atomic>
#include <cmath>

namespace rz {

namespace {
constexpr float StickScale = 100.0f; // the axes report -100..100

// Written by the frame loop when the player changes a setting, read by the control thread at every sample.
std::array<std::atomic<int>, 4> boundKeys = {DefaultMovementKeys[0], DefaultMovementKeys[1], DefaultMovementKeys[2],
                                             DefaultMovementKeys[3]};
std::atomic<float> deadZoneSetting{DefaultStickDeadZone}; // a resting stick drifts a little
}

void setMovementKeys(const MovementKeys& keys)
{
    for (std::size_t index = 0; index < keys.size(); ++index)
        boundKeys[index].store(keys[index]);
}

MovementKeys movementKeys()
{
    MovementKeys keys;
    for (std::size_t index = 0; index < keys.size(); ++index)
        keys[index] = static_cast<sf::Keyboard::Key>(boundKeys[index].load());
    return keys;
}

void setStickDeadZone(float deadZone)
{
    deadZoneSetting.store(deadZone);
}

float stickDeadZone()
{
    return deadZoneSetting.load();
}

sf::Vector2f keyboardDirection(const DirectionKeys& keys)
{
    sf::Vector2f direction;
    if (keys.up)
        direction.y = -1.0f;
    if (keys.down)
        direction.y += 1.0f;
    if (keys.left)
        direction.x = -1.0f;
    if (keys.right)
        direction.x += 1.0f;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length != 0.0f)
        direction /= length;
    return direction;
}

sf::Vector2f controllerDirection(const ControllerSnapshot& controller, float deadZone)
{
    if (!controller.connected)
        return {};
    const sf::Vector2f direction(controller.axisX / StickScale, controller.axisY / StickScale);
    if (std::fabs(direction.x) + std::fabs(direction.y) < deadZone)
        return {};
    return direction;
}

sf::Vector2f chooseDirection(std::int32_t mode, sf::Vector2f keyboard, sf::Vector2f controller)
{
    switch (mode) {
    case KeyboardOnly: return keyboard;
    case ControllerOnly: return controller;
    case KeyboardThenController: return keyboard != sf::Vector2f() ? keyboard : controller;
    default: return {};
    }
}

namespace {
// A display connection of the sampling thread's own, opened at its first sample and kept for the run: one
// keymap query answers all four keys in one round trip, and the frame loop's connection is never waited on.
// The key codes follow the bindings: looked up again only when a binding changed.
struct KeyboardLink {
    Display* display = XOpenDisplay(nullptr);
    MovementKeys keys{};
    std::array<KeyCode, 4> codes{};
    bool resolved = false;

    void follow(const MovementKeys& bound)
    {
        if (resolved && bound == keys)
            return;
        keys = bound;
        for (std::size_t index = 0; index < keys.size(); ++index) {
            const unsigned long symbol = keySymbolOf(keys[index]);
            codes[index] = symbol ? XKeysymToKeycode(display, symbol) : 0;
        }
        resolved = true;
    }
};

bool held(const char (&keymap)[32], KeyCode code)
{
    return code != 0 && (keymap[code / 8] & (1 << (code % 8))) != 0;
}
} // namespace

DirectionKeys directionKeysDown()
{
    static KeyboardLink link;
    DirectionKeys keys;
    if (!link.display)
        return keys; // no display: no keyboard
    char keymap[32] = {};
    XQueryKeymap(link.display, keymap);
    link.follow(movementKeys());
    keys.up = held(keymap, link.codes[0]);
    keys.left = held(keymap, link.codes[1]);
    keys.down = held(keymap, link.codes[2]);
    keys.right = held(keymap, link.codes[3]);
    return keys;
}

sf::Vector2f sampleDirection()
{
    const std::int32_t mode = inputMode().load();
    // Only the devices the mode can use are read: a keyboard query is a round trip to the display server.
    const bool readsKeyboard = mode == KeyboardOnly || mode == KeyboardThenController;
    const bool readsController = mode == ControllerOnly || mode == KeyboardThenController;
    const sf::Vector2f keyboard = readsKeyboard ? keyboardDirection(directionKeysDown()) : sf::Vector2f();
    const sf::Vector2f controller =
        readsController ? controllerDirection(controllerSnapshot(), stickDeadZone()) : sf::Vector2f();
    return chooseDirection(mode, keyboard, controller);
}

std::int8_t moveAxis(float component)
{
    // The stick reports a little past its range on some pads; the message holds -100..100.
    float scaled = std::trunc(component * 100.0f);
    if (std::isnan(scaled))
        return 0;
    if (scaled > 100.0f)
        scaled = 100.0f;
    if (scaled < -100.0f)
        scaled = -100.0f;
    return static_cast<std::int8_t>(scaled);
}

} // namespace rz
