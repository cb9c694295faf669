#pragma once
// One round of a match as plain state advanced in fixed 60 Hz steps: players moving on the wrapping arena,
// gems carried home and docked, powerups and their effects, the Fireball's hits, and the end. Nothing here
// knows sockets or messages: each step appends what happened to a list of events, which the match session
// turns into datagrams. Seeded, so the same inputs give the same round.
#include "server/sim_arena.hpp"
#include "server/sim_rules.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace rz::server {

// What a member did in one match: the statistics it earns.
struct SimTally {
    std::int32_t kills = 0;
    std::int32_t gems = 0;
    std::int32_t powerups = 0;
    std::int32_t deaths = 0;
};

// Remaining ticks of each effect; 0 when off.
struct SimEffects {
    int invulnerable = 0;
    bool strongInvulnerable = false;
    int boost = 0;
    int cloak = 0;
    int shield = 0;
};

struct SimPlayer {
    std::string name;
    std::int32_t accountId = -1;
    bool bot = false;
    int team = 1; // 0 the Fireball, 1..4 Gearlets
    int radius = rules::GearletRadius;
    bool present = true;      // false once it left the lobby
    bool controllable = true; // a human's input counts only while it is ready
    std::int8_t inputX = 0;
    std::int8_t inputY = 0;
    SimVec position;
    int lives = rules::StartingLives;
    bool docked = false;
    int dockTicks = 0;
    int carriedGem = -1; // gem index 0..9 while carrying
    SimEffects effects;
    int steamed = 0;       // Fireball: ticks of half speed
    int flameBurst = 0;    // Fireball: ticks of its burst
    int flameCooldown = 0; // Fireball: ticks until the next burst
    int recovering = 0;    // Fireball: ticks it stands still after a hit
    SimTally tally;

    bool fireball() const { return team == wire::TeamFireball; }
    bool inPlay() const { return present && lives > 0; }
    bool hittable() const
    {
        return inPlay() && !fireball() && !docked && effects.invulnerable == 0 && effects.shield == 0;
    }
};

struct SimItem {
    std::uint16_t id = 0;
    std::uint16_t type = 0;
    SimVec position;
    int gemIndex = -1; // 0..9 for gems
};

struct SimEvent {
    enum class Kind { ItemCreated, ItemCollected, PlayerEvent, Hit, SlotFilled };
    Kind kind = Kind::ItemCreated;
    std::uint16_t itemId = 0;
    std::uint16_t type = 0; // ItemCreated: item type; PlayerEvent: code
    int player = -1;        // index into players
    SimVec a;
    SimVec b;
};

struct SimSetup {
    ArenaLayout arena;
    std::uint32_t gameMode = 0;
    std::vector<std::uint32_t> powerups; // types the lobby offers
    std::int64_t lengthTicks = 0;
    std::uint32_t seed = 1;
};

class SimWorld {
public:
    explicit SimWorld(const SimSetup& setup);

    // Players go to their team's base; call once before the first step.
    void addPlayer(SimPlayer player);
    // Advances one tick; what happened is appended to `events` in the order the client must see it.
    void step(std::vector<SimEvent>& events);
    // Set once the round has ended.
    std::optional<wire::Winner> outcome() const { return result; }
    // A member left the lobby: it is out of the round.
    void removePlayer(const std::string& name);

    std::int64_t ticksLeft() const { return lengthTicks - elapsed; }
    std::int64_t elapsedTicks() const { return elapsed; }
    SimVec basePosition(int team) const;
    const SimArena& arena() const { return field; }
    std::uint32_t gameMode() const { return mode; }
    const std::array<bool, rules::GemCount>& gemSlots() const { return slots; }
    int findPlayer(const std::string& name) const; // -1 when unknown

    // Public so that tests and bots can read (and tests arrange) a situation directly.
    std::vector<SimPlayer> players;
    std::vector<SimItem> items;
    std::mt19937 random;

    // Places an item at a point (a dropped gem, a spawn); answers its id.
    std::uint16_t placeItem(std::uint16_t type, int gemIndex, SimVec position, std::vector<SimEvent>& events);

private:
    void move(SimPlayer& player);
    void countDown(SimPlayer& player);
    void updateDock(int index, std::vector<SimEvent>& events);
    void pickUp(int index, std::vector<SimEvent>& events);
    void applyPowerup(int index, const SimItem& item, std::vector<SimEvent>& events);
    void fireballTurn(int index, std::vector<SimEvent>& events);
    void hit(int fireball, int gearlet, std::vector<SimEvent>& events);
    void spawnItems(std::vector<SimEvent>& events);
    void decideOutcome();
    SimVec freeSpot();
    bool gemInCirculation() const;

    SimArena field;
    std::uint32_t mode;
    std::vector<std::uint32_t> offeredPowerups;
    std::int64_t lengthTicks;
    std::int64_t elapsed = 0;
    std::array<bool, rules::GemCount> slots{};
    std::vector<std::pair<int, SimVec>> pendingDrops; // gems of players who left, by gem index
    int nextGem = 0;
    int gemDelay = rules::FirstGemDelay;
    int powerupDelay = 0;
    std::uint16_t nextItemId = 1;
    std::array<SimVec, 5> bases{};
    bool hadGearlets = false;
    std::optional<wire::Winner> result;
};

} // namespace rz::server
