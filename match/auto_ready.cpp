#include "match/auto_ready.hpp"

namespace rz {

bool autoReadyDue(AutoReady& state, std::uint32_t phase, std::optional<bool> localReady, Countdown& returnTimer,
                  std::int64_t nowMilliseconds)
{
    if (phase != 2 || !localReady || *localReady || !returnTimer.expired()) {
        state.lastSentMilliseconds = -1;
        return false;
    }
    if (state.lastSentMilliseconds >= 0 &&
        nowMilliseconds - state.lastSentMilliseconds < AutoReadyRepeatMilliseconds)
        return false;
    state.lastSentMilliseconds = nowMilliseconds;
    return true;
}

} // namespace rz
