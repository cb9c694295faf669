#include "net/server_link.hpp"

#include "net/connection_state.hpp"
#include "net/show_net.hpp"

namespace rz {

namespace {
sf::UdpSocket socket;
// Written by openServerLink before the threads start, read-only while they run.
sf::IpAddress resolvedServer; // sf::IpAddress::None until resolved
}

void openServerLink(const std::string& host)
{
    resolvedServer = sf::IpAddress(host);
    socket.unbind(); // a reopened link (tests) gets a fresh port
    socket.bind(sf::Socket::AnyPort);
    connection().localPort.store(socket.getLocalPort());
}

void sendToServer(const wire::Writer& message)
{
    if (message.size() >= 4)
        showNetSent(wire::Reader(message.bytes()).u32(), message.size());
    socket.send(message.dataPointer(), message.size(), resolvedServer, wire::ServerPort);
}

sf::IpAddress serverAddress()
{
    return resolvedServer;
}

sf::UdpSocket& linkSocket()
{
    return socket;
}

} // namespace rz
