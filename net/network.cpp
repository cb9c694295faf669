/*
 * Owns the two worker threads and the frame loop's entry points into the network: startNetwork
 * opens the link before starting the packet and control threads, and stopNetwork raises the quit
 * flag, then joins both. Each send helper builds one wire message and passes it to sendToServer.
 * checkLossOfContact ends contact after a silence, and resetNetworkState returns the connection
 * and lobby state to their start values.
 */
#include "net/network.hpp"

#include "net/connection_state.hpp"
#include "net/contact_loss.hpp"
#include "net/control_thread.hpp"
#include "net/lobby_state.hpp"
#include "net/packet_thread.hpp"
#include "net/server_link.hpp"
#include "resources/runtime_config.hpp"

#include <thread>

namespace rz {

namespace {
// Started and joined by the frame loop only.
std::thread packetWorker;
std::thread controlWorker;
}

void startNetwork()
{
    // A second call while either thread is joinable does nothing, so the socket is never rebound
    // under running threads.
    if (packetWorker.joinable() || controlWorker.joinable())
        return;
    // Opened first, so both threads find the socket bound and the address resolved.
    openServerLink(configuredServerHost());
    packetWorker = std::thread(packetThread);
    controlWorker = std::thread(controlThread);
}

void stopNetwork()
{
    connection().quit.store(true);
    if (packetWorker.joinable())
        packetWorker.join();
    if (controlWorker.joinable())
        controlWorker.join();
}

void checkLossOfContact()
{
    ConnectionState& link = connection();
    // The contact clock restarts only after dispatch returns, so a slow handler would otherwise
    // look like silence.
    if (link.dispatchRunning.load())
        return;
    if (link.contactClock.elapsedSeconds() <= LossOfContactSeconds)
        return;
    endContact();
}

void sendLobbyListRequest()
{
    sendToServer(wire::lobbyListRequest());
}
void sendJoinLobby(const std::string& lobbyName)
{
    sendToServer(wire::joinLobbyRequest(lobbyName));
}
void sendLeaveLobby()
{
    sendToServer(wire::leaveLobbyRequest());
}
void sendRosterRequest()
{
    sendToServer(wire::rosterRequest());
}
void sendReady(bool ready)
{
    sendToServer(wire::readyRequest(ready));
}
void sendChat(const std::string& text)
{
    sendToServer(wire::chatMessage(text));
}
void sendQueueJoin(int queueType)
{
    sendToServer(wire::queueJoinRequest(queueType));
}

void resetNetworkState()
{
    ConnectionState& link = connection();
    link.quit.store(false);
    link.identified.store(false);
    link.clientState.store(ClientState::MainMenu);
    link.pingMean.store(0.0f);
    link.lastLatency.store(0);
    link.contactClock.restart();
    link.pingClock.restart();
    link.pingSamples = PingAverage();
    link.linkQuality = LinkQuality();
    link.jitterMean.store(0.0f);
    link.lossPercent.store(-1);
    link.dispatchRunning.store(false);
    resetLobbyState();
}

} // namespace rz
