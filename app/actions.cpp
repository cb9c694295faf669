/*
 * Turns released keys, typed characters and controller button edges into chat edits, lobby
 * messages, client-state changes and input-mode switches. Every handler reads the shared frame
 * state and the connection state first, so the same key acts differently in a lobby, on the
 * statistics screen or during a match. Controller buttons act on release. runControllerShortcuts
 * compares this call's pressed flags with those it stored on the previous call, so it must run
 * once per frame with the current button states.
 */
#include "app/actions.hpp"

#include "app/frame_state.hpp"
#include "app/lobby_chat.hpp"
#include "app/screens.hpp"
#include "app/settings_screen.hpp"
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/input_mode.hpp"
#include "net/network.hpp"
#include "online/user.hpp"

namespace rz {

namespace {
bool leavingAllowedInPhase(wire::MatchPhase phase)
{
    // Escape and controller button 6 share this test, so both refuse to leave in every other
    // phase.
    return phase == wire::MatchPhase::Lobby || phase == wire::MatchPhase::Results;
}
}

bool chatKeysAllowed()
{
    if (settingsScreenOpen())
        return false; // the chat is not on the screen
    return connection().clientState.load() == ClientState::InLobby || matchPhase().load() == wire::MatchPhase::Lobby;
}

void onEscapeReleased()
{
    if (onSettingsEscapeReleased())
        return;
    ConnectionState& link = connection();
    const ClientState state = link.clientState.load();
    if (state == ClientState::MainMenu || !link.identified.load())
        return;
    FrameState& frame = frameState();
    if (state == ClientState::InLobby) {
        // Escape first closes an open chat box; only a later Escape, with the chat closed, leaves
        // the lobby.
        if (frame.chatActive)
            frame.chatActive = false;
        else if (leavingAllowedInPhase(matchPhase().load()))
            sendLeaveLobby();
    } else if (state == ClientState::Statistics) {
        // The statistics screen is left locally; no message goes to the server.
        link.clientState.store(ClientState::MainMenu);
    }
}

void onEnterReleased()
{
    if (!chatKeysAllowed())
        return;
    FrameState& frame = frameState();
    // The first Enter only opens the chat. A later Enter on an empty line sends nothing and leaves
    // the chat open.
    if (!frame.chatActive) {
        frame.chatActive = true;
    } else if (!frame.chatInput.empty()) {
        sendChat(frame.chatInput);
        // The line is stored for Up/Down recall before the input is emptied.
        lobbyChatView().recall.remember(frame.chatInput);
        frame.chatInput.clear();
    }
}

void onChatKeyPressed(int key)
{
    // Only while the chat box is on the screen: in a match the arrows steer.
    if (!chatKeysAllowed() || !frameState().chatActive || matchShown())
        return;
    onLobbyChatKey(static_cast<sf::Keyboard::Key>(key));
}

void onKeypadMinusReleased()
{
    FrameState& frame = frameState();
    // Each release flips the flag, so two releases restore the earlier mode.
    frame.keyboardAndController = !frame.keyboardAndController;
    inputMode().store(frame.keyboardAndController ? KeyboardThenController : KeyboardOnly);
}

void onTextEntered(std::uint32_t code)
{
    FrameState& frame = frameState();
    if (!chatKeysAllowed() || !frame.chatActive)
        return;
    // Code 8 is backspace. It removes the last byte and does nothing on an empty line.
    if (code == 8) {
        if (!frame.chatInput.empty())
            frame.chatInput.pop_back();
    } else if (code >= 32 && code <= 128) {
        // Codes in this range are stored as a single byte each.
        frame.chatInput.push_back(static_cast<char>(code));
    }
}

void runControllerShortcuts(bool button6Pressed, bool button7Pressed)
{
    FrameState& frame = frameState();
    if (connection().clientState.load() == ClientState::InLobby) {
        // When both buttons are released in the same frame, button 7 wins: the else branch skips
        // button 6.
        if (frame.controllerButton7WasPressed && !button7Pressed) {
            if (const std::optional<bool> ready = localPlayerReady())
                sendReady(!*ready);
        } else if (frame.controllerButton6WasPressed && !button6Pressed && leavingAllowedInPhase(matchPhase().load())) {
            sendLeaveLobby();
        }
    }
    // These are stored after the checks, so the next call sees this frame's buttons as the
    // previous ones.
    frame.controllerButton6WasPressed = button6Pressed;
    frame.controllerButton7WasPressed = button7Pressed;
}

std::optional<bool> localPlayerReady()
{
    // The local user name is the logged-in user's; a guest has none and so no record.
    const User& me = localUser();
    if (me.id == -1)
        return std::nullopt;
    const FoundPlayer found = findPlayer(me.username);
    if (!found)
        return std::nullopt;
    const MatchAccess access;
    return found->ready;
}

} // namespace rz
