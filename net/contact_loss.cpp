/*
 * Returns the client to an unidentified main-menu start, forgetting the active lobby and emptying
 * the lobby list through LobbyListAccess.
 */
#include "net/contact_loss.hpp"

#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"

namespace rz {

void endContact()
{
    ConnectionState& link = connection();
    link.identified.store(false);
    link.clientState.store(ClientState::MainMenu);
    lobbyState().activeLobbyId.clear();
    LobbyListAccess access(FrameLoopLockPollMilliseconds);
    access.list().clear();
}

} // namespace rz
