/*
 * Owns the single LobbyState, the spin lock around its lobby list and the test reset;
 * setCurrentLobby writes both lobby ids and restores the default input devices.
 */
#include "net/lobby_state.hpp"

#include "match/roster.hpp"
#include "net/input_mode.hpp"
#include "net/lobby_handlers.hpp"
#include "resources/platform.hpp"

namespace rz {

LobbyState& lobbyState()
{
    static LobbyState state;
    return state;
}

void setCurrentLobby(const std::string& id)
{
    LobbyState& lobby = lobbyState();
    lobby.currentLobbyId.set(id);
    lobby.activeLobbyId.set(id);
    // A new lobby starts from the default devices, whatever the last one left.
    inputMode().store(KeyboardThenController);
    controllerIndex().store(0);
}

LobbyListAccess::LobbyListAccess(int pollMilliseconds)
{
    // Sleeps between tries instead of spinning hot; acquire pairs with the destructor's release,
    // so the previous holder's list writes are visible.
    while (lobbyState().lobbyListLock.test_and_set(std::memory_order_acquire))
        sleepMilliseconds(pollMilliseconds);
}

LobbyListAccess::~LobbyListAccess()
{
    lobbyState().lobbyListLock.clear(std::memory_order_release);
}

std::vector<LobbyListEntry> lobbyListSnapshot()
{
    LobbyListAccess access(FrameLoopLockPollMilliseconds);
    // The copy is made while the lock is held and returned after the guard releases it.
    return access.list();
}

void resetLobbyState()
{
    LobbyState& lobby = lobbyState();
    {
        LobbyListAccess access(FrameLoopLockPollMilliseconds);
        access.list().clear();
    }
    lobby.inQueue.store(false);
    lobby.currentLobbyId.clear();
    lobby.activeLobbyId.clear();
    lobby.chatInbox.clear();
    lobby.chatHistory.clear();
    lobby.slotColours.reset();
    lobby.listRequestTimer.forceExpire();
    publishRoster(nullptr);
    resetRosterLookups();
}

} // namespace rz
