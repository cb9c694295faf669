#pragma once
// Match messages from the server. Packet thread only.
#include "protocol/wire.hpp"

namespace rz {

void onMatchUpdate(wire::Reader& reader);
void onPlayerMove(wire::Reader& reader);
void onMatchEvent(wire::Reader& reader);

} // namespace rz
