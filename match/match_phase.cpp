#include "match/match_phase.hpp"

namespace rz {

std::atomic<std::int32_t>& matchPhase()
{
    static std::atomic<std::int32_t> phase{0};
    return phase;
}

} // namespace rz
