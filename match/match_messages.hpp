#pragma once
// The three match messages from the server, applied on the packet thread after the dispatcher has read and checked
// the lobby id. Each reads its body into locals, commits it under matchMutex(), then starts its effects and sounds
// with the guard released. A truncated entry is not applied, and nothing after it is read.
#include "net/wire.hpp"

#include <cstdint>

namespace rz {

// MatchUpdate: i32 key, key body, ... to the end of the datagram; unknown keys carry no body.
void applyMatchUpdate(wire::Reader& reader);
// PlayerMove: string name, u64 sequence, i32 x, i32 y (hundredths), u8 radius, u8 lives,
// u16 n, n x (u16 key, u32 value), bool docked, u8 dockProgress.
void applyPlayerMove(wire::Reader& reader);
// MatchEvent after the lobby id: u32 kind; 1 round reset, 2 hit, 3 item/player event, 4 sparks, others nothing.
void applyMatchEvent(wire::Reader& reader);
// MatchEvent kind 3 after the kind: u32 event kind and its body.
void applyMatchEventItem(wire::Reader& reader);

// What a change of phase starts: the particles cleared, the music stopped, then the lobby flame (1), a match track
// (2) or the results track (3).
void onMatchPhaseChange(std::uint32_t newPhase);
// MatchEvent kind 1: the items and gem slots emptied and the 9-second return timer started.
void onRoundReset();

} // namespace rz
