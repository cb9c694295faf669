#pragma once
// Which devices steer: 1 keyboard only, 2 controller only, 4 keyboard first then controller, else none.
// The frame loop writes it (keypad minus), lobby changes reset it; the control thread reads it.
#include <atomic>
#include <cstdint>

namespace rz {

enum InputMode : std::int32_t { KeyboardOnly = 1, ControllerOnly = 2, KeyboardThenController = 4 };

// Both live in the lobby group (net/lobby_state.hpp).
std::atomic<std::int32_t>& inputMode();        // starts at 4
std::atomic<std::uint32_t>& controllerIndex(); // starts at 0

// The controller as last captured by the frame loop. The window library rewrites its joystick state while
// the frame loop polls events, so no other thread may ask it: the control thread reads these copies.
struct ControllerSnapshot {
    bool connected = false;
    std::uint32_t buttonsDown = 0; // bit n: button n
    float axisX = 0.0f;            // -100..100
    float axisY = 0.0f;
};
// Frame loop, once per frame after polling events: copies the controller at the controller index.
void captureController();
// Tests: what captureController would have read.
void storeControllerSnapshot(const ControllerSnapshot& snapshot);
ControllerSnapshot controllerSnapshot();

// True when the input mode uses a controller (1, 2 or 4), the controller is connected and the button is down.
bool controllerButton(unsigned button);

} // namespace rz
