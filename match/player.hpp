#pragma once
// One participant of a lobby and its match, and the team table.
#include "match/unique_vector.hpp"
#include "online/user.hpp"
#include "protocol/wire.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace rz {

// Fields from `ready` on change while the record is shared: touch them while holding a MatchAccess (match/match_group.hpp).
struct Player {
    std::string name;
    std::uint32_t id = 0;
    std::shared_ptr<const User> user; // shared with the user cache, which never changes a record once made;
                                      // null while the profile loads
    bool ready = false;
    sf::Vector2f position;
    std::uint64_t lastSequence = 0; // the whole wire sequence: a narrower field would accept stale moves after a wrap
    std::int32_t radius = 5;
    std::int32_t team = -1;
    std::int32_t lives = 1;
    std::map<std::uint32_t, std::int32_t> effects; // by wire::EffectKey
    bool docked = false;
    std::int32_t dockProgress = 0;

    bool effectActive(std::uint32_t key) const;
    bool isFireball() const { return team == wire::TeamFireball; }
    bool isGearlet() const { return team >= wire::TeamYellow && team <= wire::TeamGreen; }
};

using PlayerList = unique_vector<Player>;

// "Fireball", "Yellow", "Blue", "Red", "Green"; any other number is "Unassigned".
std::string teamName(std::int32_t team);

extern const std::array<sf::Color, wire::TeamCount> teamColors;
// The team's colour, or nullptr outside 0..4 (team is any 32-bit value the server sends; -1 by default).
const sf::Color* teamColor(std::int32_t team);

} // namespace rz
