#pragma once
// The whole seconds the match screens show for a timer, and when they tick.
#include <cstdint>

namespace rz {

// Rounded up from tenths: t = milliseconds div 100, s = t div 10, plus 1 when t mod 10 is at least 1.
// 5 400 ms shows 6, 5 000 ms shows 5, 0 shows 0.
std::int32_t shownSeconds(std::int32_t remainingMilliseconds);

// The second last shown by a countdown, shared by the in-game timer and the results screen: a tick sounds only
// when the shown second changes. Frame loop only.
std::int32_t& lastTickSecond();

// Records `seconds` as shown; answers whether it changed to a value from 1 to 5 (a tick is due).
bool tickDue(std::int32_t seconds);

} // namespace rz
