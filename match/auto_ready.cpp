/*
 * Rate-limits the automatic Ready: any frame where it is not due resets the send time, so the
 * first due frame sends at once and later due frames resend once per second.
 */
#include "match/auto_ready.hpp"

namespace rz {

bool autoReadyDue(AutoReady& state, wire::MatchPhase phase, std::optional<bool> localReady, Countdown& returnTimer,
                  std::int64_t nowMilliseconds)
{
    if (phase != wire::MatchPhase::Running || !localReady || *localReady || !returnTimer.expired()) {
        state.lastSentMilliseconds = -1;
        return false;
    }
    if (state.lastSentMilliseconds >= 0 && nowMilliseconds - state.lastSentMilliseconds < AutoReadyRepeatMilliseconds)
        return false;
    state.lastSentMilliseconds = nowMilliseconds;
    return true;
}

} // namespace rz
