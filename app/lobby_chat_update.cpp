/*
 * Runs the lobby chat's update for each frame. New inbox lines move into the history, stamped with
 * the current wall-clock second. The unmuted ones among them are counted for the scroll and
 * checked for mentions of the local player, and the list of shown history ages is rebuilt. The
 * wheel scrolls only while the pointer is inside the chat box, and the scroll is clamped last so
 * it fits the rebuilt list. Key handling works on the same single view object.
 */
#include "app/lobby_chat.hpp"

#include "app/attention.hpp"
#include "app/chat_mentions.hpp"
#include "app/chat_mutes.hpp"
#include "app/frame_state.hpp"
#include "app/mouse_state.hpp"
#include "app/settings.hpp"
#include "app/widgets.hpp"
#include "net/lobby_state.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace rz {

namespace {

// Rebuilds the list from scratch each call, so a mute or unmute applies to the whole history at
// once; ages run newest first, age 0 being the newest line.
void collectShownLines(const ChatHistory& history, std::vector<std::size_t>& ages)
{
    ages.clear();
    for (std::size_t age = 0; age < history.size(); ++age)
        if (!senderMuted(history.newest(age).sender))
            ages.push_back(age);
}

std::size_t currentRows()
{
    return lobbyChatRows(lobbyLayout(layoutScale().sx, layoutScale().sy));
}

} // namespace

LobbyChatView& lobbyChatView()
{
    static LobbyChatView view;
    return view;
}

std::size_t lobbyChatRows(const LobbyLayout& layout)
{
    const float s = layout.sy;
    const float lineStep = 24.0f * s;
    const float inputTop = layout.chat.top + layout.chat.height - 16.0f * s - lineStep;
    // At sy = 1 the box is 560 tall, so inputTop is top + 520, leaving 500 after the 20 margin;
    // 500 / 24 = 20.8 truncates to 20 rows, and max keeps a too-small box at zero.
    return static_cast<std::size_t>(std::max(0.0f, (inputTop - layout.chat.top - 20.0f * s) / lineStep));
}

void updateLobbyChat(const LobbyLayout& layout)
{
    LobbyState& lobby = lobbyState();
    LobbyChatView& view = lobbyChatView();
    const std::size_t arrived =
        lobby.chatInbox.drainInto(lobby.chatHistory, static_cast<std::int64_t>(std::time(nullptr)));

    // The drained count can exceed what the history holds, so only ages still inside it are read
    // as new.
    const std::size_t newInHistory = std::min(arrived, lobby.chatHistory.size());
    std::size_t newShown = 0;
    bool mentioned = false;
    for (std::size_t age = 0; age < newInHistory; ++age) {
        const ChatLine& line = lobby.chatHistory.newest(age);
        if (senderMuted(line.sender))
            continue;
        ++newShown;
        mentioned = mentioned || mentionsLocalUser(line.sender, line.text);
    }
    if (mentioned)
        requestAttention();

    collectShownLines(lobby.chatHistory, view.shownAges);
    const std::size_t rows = lobbyChatRows(layout);
    // Only unmuted new lines are passed on, so muted senders' lines do not count as arrivals for
    // the scroll.
    view.scroll.linesArrived(newShown);

    MouseState& pointer = mouse();
    if (pointer.wheel != 0.0f
        && insideRect(layout.chat, static_cast<float>(pointer.scaledX), static_cast<float>(pointer.scaledY))) {
        view.scroll.scroll(std::lround(pointer.wheel * static_cast<float>(ChatWheelLines)), view.shownAges.size(),
                           rows);
        pointer.wheel = 0.0f; // used up here
    }
    // Clamped after the rebuilt list and any wheel scroll, so the offset fits the current count of
    // shown lines and rows.
    view.scroll.clamp(view.shownAges.size(), rows);
}

bool onLobbyChatKey(sf::Keyboard::Key key)
{
    LobbyChatView& view = lobbyChatView();
    // Rebuilds the layout from the current scale, since key events arrive without one.
    const std::size_t rows = currentRows();
    // One row short of a page keeps a line in view across the jump: 20 rows page by 19, a single
    // row pages by 1, and zero rows are raised to 1 by the max.
    const long page = static_cast<long>(std::max<std::size_t>(1, rows > 1 ? rows - 1 : rows));
    FrameState& frame = frameState();
    switch (key) {
    case sf::Keyboard::PageUp: view.scroll.scroll(page, view.shownAges.size(), rows); return true;
    case sf::Keyboard::PageDown: view.scroll.scroll(-page, view.shownAges.size(), rows); return true;
    case sf::Keyboard::End: view.scroll.toEnd(); return true;
    case sf::Keyboard::Up: frame.chatInput = view.recall.older(frame.chatInput); return true;
    case sf::Keyboard::Down: frame.chatInput = view.recall.newer(frame.chatInput); return true;
    default: return false;
    }
}

} // namespace rz
