#pragma once
// The user's shortcuts, one function each: the only place where a key or controller button turns into a
// message or a change of input mode. The event table and the frame loop call these and nothing else.
#include <cstdint>
#include <optional>

namespace rz {

// Chat typing and the Enter key count while in a lobby (state 2) or while the match phase is 1.
bool chatKeysAllowed();

// Escape released: leave chat, leave the lobby (phases 1 and 3) or go back from the statistics screen;
// only when not on the main menu and identified.
void onEscapeReleased();
// Enter released: open the chat, or send the typed line and empty it (chat stays open).
void onEnterReleased();
// A key pressed while the lobby chat has focus: scrolling (Page Up, Page Down, End) and recalling sent lines (Up,
// Down).
void onChatKeyPressed(int key);
// Keypad minus released: flip keyboard-and-controller and set the input mode to 4 or 1.
void onKeypadMinusReleased();
// A typed character: backspace (8) removes one, 32 to 128 append one byte, the rest is ignored.
void onTextEntered(std::uint32_t code);
// Controller buttons 7 (ready toggle) and 6 (leave), acting on release, in a lobby only.
void runControllerShortcuts(bool button6Pressed, bool button7Pressed);

// The local player's ready flag from the roster, or nothing while the roster holds no record for them.
std::optional<bool> localPlayerReady();

} // namespace rz
