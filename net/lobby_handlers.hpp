#pragma once
// Lobby and queue messages from the server. Packet thread only.
#include "protocol/wire.hpp"

namespace rz {

void onLobbyList(wire::Reader& reader);
void onJoinLobby(wire::Reader& reader);
void onLeaveLobby(wire::Reader& reader);
void onRoster(wire::Reader& reader);
void onReady(wire::Reader& reader);
void onChat(wire::Reader& reader);
void onQueueJoin(wire::Reader& reader);
void onQueueLeave(wire::Reader& reader);

// Completes the latest Roster with the user records and rank colours that have landed since it was applied:
// names whose id does not match are dropped, slots take their colours. Cheap when nothing landed; the packet
// thread calls it on every pass.
void applyLandedRosterLookups();
// Forgets the roster in progress (with the lobby state, for tests).
void resetRosterLookups();

} // namespace rz
