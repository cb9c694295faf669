#pragma once
// A peer's address and the datagrams the game logic hands back to the socket loop.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace rz::server {

// IPv4 address and port, both in host byte order.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    bool operator==(const Endpoint& other) const { return address == other.address && port == other.port; }
    bool operator!=(const Endpoint& other) const { return !(*this == other); }
    bool operator<(const Endpoint& other) const
    {
        return std::tie(address, port) < std::tie(other.address, other.port);
    }
    std::string text() const; // "a.b.c.d:port", for log lines
};

struct Datagram {
    Endpoint to;
    std::vector<std::uint8_t> bytes;
};

using Outbox = std::vector<Datagram>;

} // namespace rz::server
