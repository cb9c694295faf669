#pragma once
// The match as the server reports it. The one instance lives in the match group (match/match_group.hpp), reached
// through MatchAccess.
#include "protocol/wire.hpp"
#include "resources/countdown.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sf {
class Texture;
}

namespace rz {

// The arena floor: W x H cells, row-major. Lookups wrap, so every integer pair names a cell of a non-empty grid.
struct ArenaGrid {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> cells;

    // The same size keeps the cells; a new size replaces them with zeros. A size of 0 either way is an empty grid.
    void resize(std::uint32_t newWidth, std::uint32_t newHeight);
    bool empty() const { return cells.empty(); }
    // 0 for an empty grid (no cells to wrap onto).
    std::uint32_t cell(std::int64_t x, std::int64_t y) const;
};

struct Item {
    std::uint32_t id = 0;
    bool collected = false;              // set by the server; the renderer then drops the item
    sf::Vector2f position;               // world units
    std::int32_t type = 0;               // 0: no picture
    const sf::Texture* sprite = nullptr; // "particle/powerup_" + two-digit type; null for type 0
};

extern const std::array<sf::Color, wire::GemSlotCount> itemColors;
// The colour of an item type: (type - wire::FirstGemType) mod 10, taken non-negative so that powerup types stay in range.
const sf::Color& itemColor(std::int32_t type);
// "particle/powerup_" + the type padded to two digits ("particle/powerup_07", "particle/powerup_61441").
std::string itemTextureName(std::int32_t type);

struct MatchState {
    wire::MatchPhase phase = wire::MatchPhase::None;       // key 3; a change triggers the phase reaction
    std::uint32_t gameMode = 0;                            // key 7: wire::GameMode
    std::uint32_t queueType = 0;                           // key 9: wire::QueueType
    std::uint32_t winner = 0;                              // key 6: wire::Winner
    bool lobbyFlag = false;                                // key 1: the start countdown runs
    std::vector<std::uint32_t> availablePowerups;          // key 10, no duplicates, in arrival order
    ArenaGrid grid;                                        // key 0
    std::vector<sf::Vector2f> spawnPoints;                 // key 0, drawn by nothing
    std::array<sf::Vector2f, wire::TeamCount> teamBases{}; // key 256, per team number
    std::vector<sf::Vector2f> flamePoints;                 // key 257
    std::array<bool, wire::GemSlotCount> gemSlots{};       // key 8
    std::map<std::uint32_t, Item> items;                   // MatchEvent kind 3, by item id
    Countdown matchTimer;                                  // key 2, counted down locally
};

// Removes the collected items, as the renderer does before drawing them. The caller holds a MatchAccess.
void eraseCollectedItems(MatchState& state);

} // namespace rz
