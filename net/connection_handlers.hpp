#pragma once
// The messages that keep the link alive. Packet thread only.
#include "protocol/wire.hpp"

namespace rz {

// Every Ping the client sends: the one before it, still unanswered, counts as lost. Packet thread.
void notePingSent();
void onPing(wire::Reader& reader);
void onPong(wire::Reader& reader);
// After the server placed us in a lobby: ping at once and count it as a sign of the server.
void pingAfterJoin();

} // namespace rz
