#pragma once
// Values of the screen flow that only the frame loop touches (the frame group of the client's state).
#include "app/accent_colour.hpp"
#include "app/frame_timer.hpp"
#include "app/mouse_state.hpp"
#include "match/auto_ready.hpp"

#include <cstdint>

#include <string>

namespace rz {

struct Tooltip {
    std::string key;      // which popup is due, e.g. "available-powerups"
    bool hovered = false; // cleared at the start of every frame, set by the screen under the pointer
    float alpha = 0.0f;   // 0 to 1, fades by 0.1 per frame
};

// The lobby countdown's last second while it is not shown.
constexpr std::int32_t LobbyCountdownHidden = 10;

struct FrameState {
    std::string caption;   // drawn in the top bar; each screen sets it every frame
    std::string chatInput; // the lobby chat line being typed
    bool chatActive = false;
    bool keyboardAndController = true; // flipped by the keypad minus key: input mode 4 when on, 1 when off
    bool controllerButton6WasPressed = false;
    bool controllerButton7WasPressed = false;
    Tooltip tooltip;
    AccentColour accent;
    FrameTimer timer;
    MouseState mouse;
    std::int32_t lobbyCountdownSecond = LobbyCountdownHidden; // the second the lobby countdown showed last
    AutoReady autoReady;                                      // the in-game screen's automatic Ready
};

FrameState& frameState();

// The tooltip fade of one frame; answers whether a popup is due (alpha rose or was still above 0).
bool advanceTooltip(Tooltip& tooltip);

} // namespace rz
