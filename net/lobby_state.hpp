#pragma once
// The client's picture of the lobbies outside a match: the lobby list, the queue, which lobby it is in, the
// chat, and the colours the lobby screen fades between. The packet thread writes it (one writer per value,
// noted beside each); the frame loop reads it and, on loss of contact, empties parts of it (net/contact_loss.hpp).
// The roster, the match state and the 9-second return timer live in the match group (match/match_group.hpp).
#include "net/chat_log.hpp"
#include "net/guarded_text.hpp"
#include "net/input_mode.hpp"
#include "net/shared_clock.hpp"
#include "net/slot_colours.hpp"
#include "protocol/wire.hpp"
#include "resources/countdown.hpp"

#include <atomic>
#include <string>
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

    std::atomic<bool> inQueue{false};              // packet thread writes (QueueJoin, QueueLeave, JoinLobby)
    std::atomic<std::uint32_t> queuePlacements{0}; // packet thread counts each JoinLobby that ends a queue
    SharedClock queueClock; // packet thread restarts when a queue begins; the queue band reads it

    GuardedText currentLobbyId; // the lobby the server placed us in; empty when in none
    GuardedText activeLobbyId;  // copy of the current id that loss of contact empties; match messages use it

    // Which devices steer (net/input_mode.hpp): the frame loop toggles it, a lobby change resets it, the control
    // thread reads it.
    std::atomic<std::int32_t> inputMode{KeyboardThenController};
    std::atomic<std::uint32_t> controllerIndex{0};

    ChatInbox chatInbox;     // packet thread appends, frame loop drains
    ChatHistory chatHistory; // frame loop only
    SlotColours slotColours; // packet thread sets targets (JoinLobby, Roster), frame loop fades

    // The LobbyList / Roster request timer shared by the main menu (2 s) and the lobby screen (60 s).
    // Frame loop only.
    Countdown listRequestTimer;
};

LobbyState& lobbyState();

// Current and active lobby id = id; the input mode back to 4 and the controller index to 0.
void setCurrentLobby(const std::string& id);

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

// Test support: the lobby state as at start (list, queue, ids, chat, colours, timer, empty roster).
// Only while no network thread runs.
void resetLobbyState();

} // namespace rz
