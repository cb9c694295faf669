#include "net/packet_thread.hpp"

#include "net/connection_handlers.hpp"
#include "net/connection_state.hpp"
#include "net/dispatch.hpp"
#include "net/lobby_handlers.hpp"
#include "net/server_link.hpp"
#include "resources/countdown.hpp"
#include "resources/log.hpp"
#include "resources/platform.hpp"

#include <SFML/Network/SocketSelector.hpp>

#include <string>
#include <vector>

namespace rz {

namespace {

constexpr double PingIntervalSeconds = 2.0;
// Short enough that roster lookups landing on the web worker are applied promptly in a quiet lobby.
constexpr float SelectorWaitSeconds = 0.1f;

void receiveOne(std::vector<std::uint8_t>& buffer)
{
    std::size_t received = 0;
    sf::IpAddress sender;
    unsigned short senderPort = 0;
    if (linkSocket().receive(buffer.data(), buffer.size(), received, sender, senderPort) != sf::Socket::Done)
        return;
    // Only the server gives orders: anyone else who can reach our port is ignored (its port may differ).
    if (sender != serverAddress())
        return;
    ConnectionState& link = connection();
    if (received >= 4) {
        wire::Reader reader(buffer.data(), received);
        const std::uint32_t opcode = reader.u32();
        link.dispatchRunning.store(true);
        dispatch(opcode, reader);
    }
    // Any datagram from the server shows it is there: while the match state streams in at 60 a second,
    // two lost Pings in a row are not silence. Restarted after the handler, so that the time spent in it
    // (a slow web lookup) does not count as silence either.
    link.contactClock.restart();
    link.dispatchRunning.store(false);
}

} // namespace

void packetThread()
{
    ConnectionState& link = connection();
    logLine("Bound to port " + std::to_string(link.localPort.load()));

    sf::SocketSelector selector;
    selector.add(linkSocket());
    link.pingClock.restart();
    link.contactClock.restart();
    logLine("packet thread");

    Countdown pingTimer;
    pingTimer.forceExpire(); // the first Ping goes out on the first pass, however soon after start
    std::vector<std::uint8_t> buffer(sf::UdpSocket::MaxDatagramSize);

    while (!link.quit.load()) {
        if (pingTimer.expired()) {
            sendToServer(wire::pingMessage());
            notePingSent();
            pingTimer.start(PingIntervalSeconds);
            link.pingClock.restart();
        }
        if (selector.wait(sf::seconds(SelectorWaitSeconds)) && selector.isReady(linkSocket()))
            receiveOne(buffer);
        applyLandedRosterLookups();
    }
    sendToServer(wire::goodbyeMessage());
}

} // namespace rz
