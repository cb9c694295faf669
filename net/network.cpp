#include "net/network.hpp"

#include "net/connection_state.hpp"

// Skeleton: the packet and control threads, the socket and the sends come with the networking work.
namespace rz {

ConnectionState& connection()
{
    static ConnectionState state;
    return state;
}

void startNetwork() {}
void stopNetwork() { connection().quit.store(true); }
void checkLossOfContact() {}

void sendLobbyListRequest() {}
void sendJoinLobby(const std::string&) {}
void sendLeaveLobby() {}
void sendRosterRequest() {}
void sendReady(bool) {}
void sendChat(const std::string&) {}
void sendQueueJoin(int) {}

} // namespace rz
