#include "server/game_datagram.hpp"

namespace rz::server {

std::string Endpoint::text() const
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "."
        + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" + std::to_string(port);
}

} // namespace rz::server
