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

} // namespace rz
