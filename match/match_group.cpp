/*
 * Holds the one match group and empties a match's items and gem slots.
 */
#include "match/match_group.hpp"

namespace rz {

MatchGroup& matchGroup()
{
    static MatchGroup group;
    return group;
}

void resetMatch()
{
    const MatchAccess access;
    MatchState& state = access.state();
    state.items.clear();
    state.gemSlots.fill(false);
}

} // namespace rz
