#pragma once
// The lobby chat's update step: the inbox drained into the history, which lines show (muted senders' lines stay
// in the history, out of sight), the scrolling, the sent-line recall, and mentions of the local player calling
// for attention. The draw step (drawLobbyChat) only reads what this leaves. Frame loop only.
#include "app/chat_view.hpp"
#include "app/lobby_layout.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <cstddef>
#include <vector>

namespace rz {

struct LobbyChatView {
    ChatScroll scroll;
    SentChatRecall recall;
    std::vector<std::size_t> shownAges; // history ages (newest 0) of the lines shown, newest first
};
LobbyChatView& lobbyChatView();

// How many lines the chat box holds above its input line.
std::size_t lobbyChatRows(const LobbyLayout& layout);
// Lines scrolled per notch of the mouse wheel.
constexpr long ChatWheelLines = 3;

// Once per frame while the lobby screen shows, before it is drawn.
void updateLobbyChat(const LobbyLayout& layout);
// Page Up, Page Down and End scroll; Up and Down walk through the lines sent. The caller checks that the chat has
// focus. True when the key was the chat's.
bool onLobbyChatKey(sf::Keyboard::Key key);

} // namespace rz
