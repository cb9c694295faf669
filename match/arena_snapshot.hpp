#pragma once
// What one frame of the arena draws, copied out of the match state and the roster under the match guard, so that
// drawing and emitting effects run without holding it. Taking the copy also drops the collected items, the one
// change the arena makes to the match state.
#include "match/match_state.hpp"

#include <SFML/System/Vector2.hpp>

namespace sf {
class Texture;
}

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rz {

struct PlayerView {
    std::string name;
    std::int32_t accountId = -1;         // the user record's id; -1 without one
    const sf::Texture* avatar = nullptr; // as the user cache attached it; null when it has none yet
    std::int32_t team = -1;
    std::int32_t lives = 1;
    std::int32_t radius = 5;
    sf::Vector2f position;
    bool docked = false;
    std::int32_t dockProgress = 0;
    bool flagZero = false;
    bool invulnerable = false;
    bool boost = false;
    bool cloak = false;
    bool shield = false;

    bool isFireball() const { return team == wire::TeamFireball; }
    bool isGearlet() const { return team >= wire::TeamYellow && team <= wire::TeamGreen; }
};

struct ArenaSnapshot {
    ArenaGrid grid;
    std::array<sf::Vector2f, wire::TeamCount> teamBases{};
    std::vector<sf::Vector2f> flamePoints;
    std::vector<Item> items;         // ascending id, none collected
    std::vector<PlayerView> players; // roster order, records with a name only
    int localPlayer = -1;            // index into players, or -1
    std::uint32_t gameMode = 0;
    std::array<bool, wire::GemSlotCount> gemSlots{};
    std::int32_t remainingMilliseconds = 0; // the match timer
};

// Refills `snapshot` (reusing its storage) for the local user `localName`.
void takeArenaSnapshot(ArenaSnapshot& snapshot, const std::string& localName);

} // namespace rz
