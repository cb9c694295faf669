#include "net/input_mode.hpp"

#include <SFML/Window/Joystick.hpp>

namespace rz {

std::atomic<std::int32_t>& inputMode()
{
    static std::atomic<std::int32_t> mode{KeyboardThenController};
    return mode;
}

std::atomic<std::uint32_t>& controllerIndex()
{
    static std::atomic<std::uint32_t> index{0};
    return index;
}

bool controllerButton(unsigned button)
{
    const std::int32_t mode = inputMode().load();
    if (mode != KeyboardOnly && mode != ControllerOnly && mode != KeyboardThenController)
        return false;
    const unsigned index = controllerIndex().load();
    return sf::Joystick::isConnected(index) && sf::Joystick::isButtonPressed(index, button);
}

} // namespace rz
