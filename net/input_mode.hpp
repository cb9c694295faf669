#pragma once
// Which devices steer: 1 keyboard only, 2 controller only, 4 keyboard first then controller, else none.
// The frame loop writes it (keypad minus), lobby changes reset it; the control thread reads it.
#include <atomic>
#include <cstdint>

namespace rz {

enum InputMode : std::int32_t { KeyboardOnly = 1, ControllerOnly = 2, KeyboardThenController = 4 };

std::atomic<std::int32_t>& inputMode();     // starts at 4
std::atomic<std::uint32_t>& controllerIndex(); // starts at 0

// True when the input mode uses a controller (1, 2 or 4), the controller is connected and the button is down.
bool controllerButton(unsigned button);

} // namespace rz
