#pragma once
// The match group: the current lobby's match as the server reports it. The packet thread writes it while the
// frame loop draws it and the control thread reads it. Each guard sits beside what it guards:
//  - `mutex` guards `state` and the per-match fields (from `ready` on) of every Player in the roster;
//    MatchAccess is the one way to them.
//  - `phase` repeats state.phase as an atomic, for the threads that pick screens and gate sending.
//  - `returnTimer`, the 9-second timer a round reset starts, keeps its own atomics.
//  - `roster`, the lobby's players, is swapped whole (std::atomic_load / atomic_store, see match/roster.hpp).
// A loss of contact leaves the whole group as it is (net/contact_loss.hpp lists what it ends).
#include "match/match_state.hpp"
#include "match/roster.hpp"
#include "protocol/wire.hpp"
#include "resources/countdown.hpp"

#include <atomic>
#include <mutex>

namespace rz {

struct MatchGroup {
    std::mutex mutex;
    MatchState state;
    std::atomic<wire::MatchPhase> phase{wire::MatchPhase::None};
    Countdown returnTimer;
    RosterPointer roster = std::make_shared<PlayerList>();
};

MatchGroup& matchGroup();

// Holds the match group's mutex while it lives: the match state and the players' match fields are reached
// through one of these, never by a loose lock.
class MatchAccess {
public:
    MatchAccess()
        : lock_(matchGroup().mutex)
    {
    }
    MatchAccess(const MatchAccess&) = delete;
    MatchAccess& operator=(const MatchAccess&) = delete;

    MatchState& state() const { return matchGroup().state; }

private:
    std::lock_guard<std::mutex> lock_;
};

// Read without the mutex.
inline std::atomic<wire::MatchPhase>& matchPhase()
{
    return matchGroup().phase;
}
inline Countdown& returnTimer()
{
    return matchGroup().returnTimer;
}

// Empties the items and the ten gem slots (takes the mutex).
void resetMatch();

} // namespace rz
