#pragma once
// The user's statistics from the server. Packet thread only.
#include "protocol/wire.hpp"

namespace rz {

void onPlayerStats(wire::Reader& reader);

} // namespace rz
