#include "net/input_direction.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <cmath>

namespace rz {

namespace {
constexpr float StickScale = 100.0f;   // the axes report -100..100
constexpr float StickDeadZone = 0.14f; // on |x| + |y|: a resting stick drifts a little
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

sf::Vector2f controllerDirection(const ControllerSnapshot& controller)
{
    if (!controller.connected)
        return {};
    const sf::Vector2f direction(controller.axisX / StickScale, controller.axisY / StickScale);
    if (std::fabs(direction.x) + std::fabs(direction.y) < StickDeadZone)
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

DirectionKeys directionKeysDown()
{
    DirectionKeys keys;
    keys.up = sf::Keyboard::isKeyPressed(sf::Keyboard::W);
    keys.left = sf::Keyboard::isKeyPressed(sf::Keyboard::A);
    keys.down = sf::Keyboard::isKeyPressed(sf::Keyboard::S);
    keys.right = sf::Keyboard::isKeyPressed(sf::Keyboard::D);
    return keys;
}

sf::Vector2f sampleDirection()
{
    const std::int32_t mode = inputMode().load();
    // Only the devices the mode can use are read: a keyboard query is a round trip to the display server.
    const bool readsKeyboard = mode == KeyboardOnly || mode == KeyboardThenController;
    const bool readsController = mode == ControllerOnly || mode == KeyboardThenController;
    const sf::Vector2f keyboard = readsKeyboard ? keyboardDirection(directionKeysDown()) : sf::Vector2f();
    const sf::Vector2f controller = readsController ? controllerDirection(controllerSnapshot()) : sf::Vector2f();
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
