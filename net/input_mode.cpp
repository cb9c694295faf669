/*
 * Frame loop copies the selected controller into atomics each frame; the control thread reads that
 * copy rather than the window library. Input mode and controller index are references into the
 * lobby state. Each field is stored and loaded on its own.
 */
#include "net/input_mode.hpp"

#include "net/lobby_state.hpp"

#include <SFML/Window/Joystick.hpp>

namespace rz {

namespace {

// Written by the frame loop only; each value whole, so a reader sees one frame's value or the next one's.
struct CapturedController {
    std::atomic<bool> connected{false};
    std::atomic<std::uint32_t> buttonsDown{0};
    std::atomic<float> axisX{0.0f};
    std::atomic<float> axisY{0.0f};
};

CapturedController& captured()
{
    // Built at its first use.
    static CapturedController controller;
    return controller;
}

// buttonsDown has 32 bits; higher buttons are never recorded or reported.
constexpr unsigned ButtonBits = 32;

} // namespace

std::atomic<std::int32_t>& inputMode()
{
    return lobbyState().inputMode;
}

std::atomic<std::uint32_t>& controllerIndex()
{
    return lobbyState().controllerIndex;
}

void captureController()
{
    ControllerSnapshot snapshot;
    const unsigned index = controllerIndex().load();
    // An index at or past sf::Joystick::Count, or an unplugged pad, leaves the snapshot
    // disconnected with no buttons and axes at 0.
    if (index < sf::Joystick::Count && sf::Joystick::isConnected(index)) {
        snapshot.connected = true;
        const unsigned buttons = sf::Joystick::getButtonCount(index);
        // Button 3 down sets bit value 8.
        for (unsigned button = 0; button < buttons && button < ButtonBits; ++button)
            if (sf::Joystick::isButtonPressed(index, button))
                snapshot.buttonsDown |= 1u << button;
        snapshot.axisX = sf::Joystick::getAxisPosition(index, sf::Joystick::X);
        snapshot.axisY = sf::Joystick::getAxisPosition(index, sf::Joystick::Y);
    }
    // Stored even when disconnected, so an unplugged pad clears its last buttons and stick.
    storeControllerSnapshot(snapshot);
}

void storeControllerSnapshot(const ControllerSnapshot& snapshot)
{
    CapturedController& controller = captured();
    controller.buttonsDown.store(snapshot.buttonsDown);
    controller.axisX.store(snapshot.axisX);
    controller.axisY.store(snapshot.axisY);
    controller.connected.store(snapshot.connected);
}

ControllerSnapshot controllerSnapshot()
{
    const CapturedController& controller = captured();
    ControllerSnapshot snapshot;
    snapshot.connected = controller.connected.load();
    snapshot.buttonsDown = controller.buttonsDown.load();
    snapshot.axisX = controller.axisX.load();
    snapshot.axisY = controller.axisY.load();
    return snapshot;
}

bool controllerButton(unsigned button)
{
    const std::int32_t mode = inputMode().load();
    // Any mode other than 1, 2 or 4 steers with nothing, so no button counts.
    if (mode != KeyboardOnly && mode != ControllerOnly && mode != KeyboardThenController)
        return false;
    if (button >= ButtonBits)
        return false;
    const ControllerSnapshot controller = controllerSnapshot();
    return controller.connected && (controller.buttonsDown & (1u << button)) != 0;
}

} // namespace rz
