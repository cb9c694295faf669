/*
 * Keeps the frame's mouse state: advanceMouse starts each frame by recording the new position and
 * movement and aging the button phases, while pressMouseButton and releaseMouseButton set phases
 * from events.
 */
#include "app/mouse_state.hpp"

#include "app/frame_state.hpp"

#include "online/text.hpp"

namespace rz {

MouseState& mouse()
{
    return frameState().mouse;
}

void advanceMouse(MouseState& state, sf::Vector2i position)
{
    state.dx = position.x - state.x;
    state.dy = position.y - state.y;
    state.x = position.x;
    state.y = position.y;
    // One horizontal ratio for both axes, as the layouts expect.
    state.scaledX = saturatingInt(static_cast<double>(position.x) * state.scale);
    state.scaledY = saturatingInt(static_cast<double>(position.y) * state.scale);
    state.wheel = 0.0f;
    // A press seen last frame becomes held and a release becomes up, so each phase set by an event
    // lasts until the next advanceMouse.
    for (std::int32_t& phase : state.buttons) {
        if (phase == ButtonPressed)
            phase = ButtonHeld;
        else if (phase == ButtonReleased)
            phase = ButtonUp;
    }
}

namespace {
// Only these three fit the three-entry buttons array.
bool tracked(sf::Mouse::Button button)
{
    return button == sf::Mouse::Left || button == sf::Mouse::Right || button == sf::Mouse::Middle;
}
}

void pressMouseButton(MouseState& state, sf::Mouse::Button button)
{
    if (tracked(button))
        state.buttons[button] = ButtonPressed;
}

void releaseMouseButton(MouseState& state, sf::Mouse::Button button)
{
    if (tracked(button))
        state.buttons[button] = ButtonReleased;
}

} // namespace rz
