#pragma once
// The one UDP socket and the game server's address. Opened on the main thread before the network threads
// start, so every datagram (the first frame's LobbyList included) leaves from the port that gets answers.
#include "protocol/wire.hpp"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>

#include <string>

namespace rz {

// Resolves `host` (once) and binds the socket to a port the system chooses; records the port.
void openServerLink(const std::string& host);

// One whole datagram to the server's port 36810; never waits, never retries. Any thread.
void sendToServer(const wire::Writer& message);

// The resolved server address: datagrams from any other host are not the server's.
sf::IpAddress serverAddress();

// The packet thread's receive side.
sf::UdpSocket& linkSocket();

} // namespace rz
