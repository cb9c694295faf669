#include "net/lobby_handlers.hpp"

#include "net/connection_handlers.hpp"

// Lobby membership, roster, ready flags, chat and queue: the lobby state that these messages change is
// not built yet, so each is consumed without effect. JoinLobby already does its connection part.
namespace rz {

void onJoinLobby(wire::Reader&)
{
    pingAfterJoin();
}

void onLeaveLobby(wire::Reader&) {}
void onRoster(wire::Reader&) {}
void onReady(wire::Reader&) {}
void onChat(wire::Reader&) {}
void onQueueJoin(wire::Reader&) {}
void onQueueLeave(wire::Reader&) {}

} // namespace rz
