#pragma once
// The playing field of a running match: the arena square, the floor, the players, the flame points, the items and
// the particle layers, drawn from one frame's snapshot. Frame loop only.
#include "match/arena_geometry.hpp"
#include "match/arena_snapshot.hpp"

#include <cstdint>

namespace sf {
class RenderTarget;
}

namespace rz {

struct ArenaClock {
    std::int64_t monotonicMilliseconds = 0;    // the boost afterimage shows on even values
    std::int64_t screenMilliseconds = 0;       // turns the gem flares and bubbles
    std::int64_t localMarkerMilliseconds = -1; // how long the local player's ring has shown; -1: no ring
};

// Whether the viewer (the local player, if any) sees this player: a cloaked Fireball hides from a Gearlet that is
// docked or more than 80 units away; a cloaked Gearlet hides from a Fireball more than 45 units away.
bool visibleTo(const ArenaSnapshot& snapshot, const PlayerView& player);

// The frame's flames (the Fireball's and the flame points') and boost afterimages, into the particle store; the
// match screen's update step, before drawArena draws them.
void emitArenaEffects(const ArenaSnapshot& snapshot, std::int64_t monotonicMilliseconds);
// Draws the arena for a window of windowWidth x windowHeight units onto `target`, whose view is the window's;
// leaves the target's view as it found it.
void drawArena(sf::RenderTarget& target, const ArenaSnapshot& snapshot, float windowWidth, float windowHeight,
               const ArenaClock& clock);

} // namespace rz
