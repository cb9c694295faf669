/*
 * Keeps the published roster in the match group's shared pointer, read and replaced through atomic
 * shared_ptr operations so that a reader always gets a complete list. Lookups return the record
 * together with the roster that owns it.
 */
#include "match/roster.hpp"

#include "match/match_group.hpp"

#include <atomic>

namespace rz {

namespace {
RosterPointer& rosterSlot()
{
    return matchGroup().roster;
}
}

RosterPointer currentRoster()
{
    return std::atomic_load(&rosterSlot());
}

void publishRoster(RosterPointer roster)
{
    // A null roster is replaced by an empty list, which keeps currentRoster from ever returning
    // null.
    if (!roster)
        roster = std::make_shared<PlayerList>();
    std::atomic_store(&rosterSlot(), std::move(roster));
}

Player* findPlayerIn(PlayerList& players, const std::string& name)
{
    for (Player& player : players) {
        // A member whose profile is still loading is known by its roster name meanwhile.
        const std::string& known = player.user ? player.user->username : player.name;
        if (known == name)
            return &player;
    }
    return nullptr;
}

FoundPlayer findPlayer(const std::string& name)
{
    FoundPlayer found;
    found.roster = currentRoster();
    // The roster pointer is taken first and the search runs on that list, so the returned record
    // stays valid even if a new roster is published meanwhile.
    found.player = findPlayerIn(*found.roster, name);
    return found;
}

} // namespace rz
