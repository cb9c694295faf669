#pragma once
// The match phase of the current lobby: 0 none yet, 1 lobby, 2 match running, 3 results.
// The packet thread writes it (match updates); the frame loop and the control thread read it.
#include <atomic>
#include <cstdint>

namespace rz {

std::atomic<std::int32_t>& matchPhase();

} // namespace rz
