#pragma once
// The lobby's players, published whole: the packet thread builds a new list aside and swaps the pointer;
// readers copy the pointer and keep the list alive for as long as they use a record of it.
#include "match/player.hpp"

#include <memory>
#include <string>

namespace rz {

using RosterPointer = std::shared_ptr<PlayerList>;

RosterPointer currentRoster(); // never null
void publishRoster(RosterPointer roster);

// A record found in a roster, holding that roster alive.
struct FoundPlayer {
    RosterPointer roster;
    Player* player = nullptr;

    explicit operator bool() const { return player != nullptr; }
    Player* operator->() const { return player; }
    Player& operator*() const { return *player; }
};

// First record whose user record's name equals `name`; a record without one yet (its profile loading) is
// matched by its roster name.
Player* findPlayerIn(PlayerList& players, const std::string& name);
FoundPlayer findPlayer(const std::string& name);

} // namespace rz
