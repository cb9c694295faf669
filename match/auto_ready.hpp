#pragma once
// After a round reset the local player is not ready; once the return timer has run out the in-game screen says
// Ready again by itself. Frame loop only.
#include "protocol/wire.hpp"
#include "resources/countdown.hpp"

#include <cstdint>
#include <optional>

namespace rz {

// Between two automatic Ready messages while the server has not yet confirmed: a lost datagram is repeated.
constexpr std::int64_t AutoReadyRepeatMilliseconds = 1000;

struct AutoReady {
    std::int64_t lastSentMilliseconds = -1; // -1: none since the last time it was not due
};

// True when Ready(true) is due now: the match running, the local player known and not ready, the return timer run out, and
// no automatic Ready in the last second. `nowMilliseconds` is any monotonic clock.
bool autoReadyDue(AutoReady& state, wire::MatchPhase phase, std::optional<bool> localReady, Countdown& returnTimer,
                  std::int64_t nowMilliseconds);

} // namespace rz
