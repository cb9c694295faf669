/*
 * A function-local atomic, made on first call, starting at None.
 */
#include "match/match_phase.hpp"

namespace rz {

std::atomic<wire::MatchPhase>& matchPhase()
{
    static std::atomic<wire::MatchPhase> phase{wire::MatchPhase::None};
    return phase;
}

} // namespace rz
