#pragma once
// What the frame loop asks of the network layer: start, stop, the loss-of-contact check, and the
// user's actions that become messages. Every send goes on the one shared socket.
#include <string>

namespace rz {

// Resolves the server (configuredServerHost(), port 36810), binds the socket on the calling thread, then
// starts the packet thread and the control thread. Does nothing while they already run.
void startNetwork();
// Sets the quit flag and joins the packet thread, then the control thread.
void stopNetwork();
// Once per frame: contact clock over 5 s ends the link (net/contact_loss.hpp says what that ends and keeps).
// Not while a handler runs: time spent in a handler is not silence from the server.
void checkLossOfContact();

void sendLobbyListRequest();
void sendJoinLobby(const std::string& lobbyName);
void sendLeaveLobby();
void sendRosterRequest();
void sendReady(bool ready);
void sendChat(const std::string& text);
void sendQueueJoin(int queueType);

// Tests only: the connection and lobby state back to how the program starts. Threads must be stopped.
void resetNetworkState();

} // namespace rz
