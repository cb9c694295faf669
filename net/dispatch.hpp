#pragma once
// Applies one server message. The opcode has been read; `reader` holds the rest of the datagram, of
// which each handler reads only the fields it needs (trailing bytes are ignored). Packet thread only.
#include "protocol/wire.hpp"

#include <cstdint>

namespace rz {

void dispatch(std::uint32_t opcode, wire::Reader& reader);

} // namespace rz
