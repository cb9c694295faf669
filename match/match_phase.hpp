#pragma once
// The match phase of the current lobby, published on its own for the threads that pick screens and gate sending.
// The packet thread writes it (match updates); the frame loop and the control thread read it.
#include "protocol/wire.hpp"

#include <atomic>

namespace rz {

std::atomic<wire::MatchPhase>& matchPhase();

} // namespace rz
