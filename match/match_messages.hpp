#pragma once
// The three match messages from the server, applied on the packet thread after the dispatcher has read and checked
// the lobby id. Each reads its body into locals, commits it through a MatchAccess, then starts its effects and sounds
// with the guard released. A truncated entry is not applied, and nothing after it is read.
#include "protocol/wire.hpp"

#include <cstdint>
#include <string>

namespace rz {

// MatchUpdate: i32 key, key body, ... to the end of the datagram; unknown keys carry no body.
void applyMatchUpdate(wire::Reader& reader);
// PlayerMove, after the lobby id and the name (wire::readPlayerMoveHeader): the player's state
// (wire::readPlayerMoveState). A name the roster does not know, or a stale sequence, changes nothing.
void applyPlayerMove(const std::string& name, wire::Reader& reader);
// MatchEvent, after the lobby id and the kind (wire::readMatchEventHeader): the kind's body; unknown kinds read
// nothing.
void applyMatchEvent(std::uint32_t kind, wire::Reader& reader);
// MatchEvent kind 3 after the kind: u32 event kind and its body.
void applyMatchEventItem(wire::Reader& reader);

// What a change of phase starts: the particles cleared, the music stopped, then the lobby flame (1), a match track
// (2) or the results track (3).
void onMatchPhaseChange(wire::MatchPhase newPhase);
// MatchEvent kind 1: the items and gem slots emptied and the 9-second return timer started.
void onRoundReset();

} // namespace rz
