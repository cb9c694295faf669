#include "net/lobby_state.hpp"

#include "resources/platform.hpp"

namespace rz {

LobbyState& lobbyState()
{
    static LobbyState state;
    return state;
}

LobbyListAccess::LobbyListAccess(int pollMilliseconds)
{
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
    return access.list();
}

void resetLobbyState()
{
    {
        LobbyListAccess access(FrameLoopLockPollMilliseconds);
        access.list().clear();
    }
    lobbyState().currentLobbyId.clear();
    lobbyState().activeLobbyId.clear();
}

} // namespace rz
