#pragma once
// The client's picture of the lobbies outside a match: the lobby list and which lobby it is in.
// Written by the packet thread; the frame loop reads it and, on loss of contact, empties parts of it.
#include "net/guarded_text.hpp"
#include "net/wire.hpp"

#include <atomic>
#include <vector>

namespace rz {

// How often a waiting thread polls the lobby-list lock flag.
constexpr int PacketThreadLockPollMilliseconds = 5;
constexpr int FrameLoopLockPollMilliseconds = 10;

using LobbyListEntry = wire::LobbyEntry; // names unique within the list

struct LobbyState {
    // The lobby list is touched only while holding lobbyListLock (see LobbyListAccess).
    std::atomic_flag lobbyListLock = ATOMIC_FLAG_INIT;
    std::vector<LobbyListEntry> lobbyList;

    GuardedText currentLobbyId; // the lobby the server placed us in; empty when in none
    GuardedText activeLobbyId;  // copy of the current id that loss of contact empties; match messages use it
};

LobbyState& lobbyState();

// Holds the lobby-list lock flag for its lifetime. Waits while another thread holds it, polling every
// `pollMilliseconds` (PacketThreadLockPollMilliseconds or FrameLoopLockPollMilliseconds).
class LobbyListAccess {
public:
    explicit LobbyListAccess(int pollMilliseconds);
    ~LobbyListAccess();
    LobbyListAccess(const LobbyListAccess&) = delete;
    LobbyListAccess& operator=(const LobbyListAccess&) = delete;

    std::vector<LobbyListEntry>& list() { return lobbyState().lobbyList; }
};

// A copy of the list, taken under the lock (frame-loop pace).
std::vector<LobbyListEntry> lobbyListSnapshot();

// Test support: empties the list and both ids. Only while no network thread runs.
void resetLobbyState();

} // namespace rz
