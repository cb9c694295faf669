#pragma once
// The server's own players, steered the way people play. A Gearlet keeps away from the Fireball when it comes
// close (unless an invulnerability or a shield lets it go past), carries its gem home, picks up the powerups
// along its way and otherwise heads for the nearest free gem, walking around walls by the shortest way. The
// Fireball hunts the nearest Gearlet it can see, a gem carrier first, aiming where its prey is going; with
// nobody to hunt it lurks by the Gearlet whose protection runs out first. The flame bursts come by themselves
// near a Gearlet. Bots look again every few ticks, as a player reacts; a bot that stops making way turns
// aside for a moment.
#include "server/sim_world.hpp"

#include <vector>

namespace rz::server {

struct SimBotMemory {
    SimVec lastPosition;
    int stuckTicks = 0;
    int detourTicks = 0;
    int detourSide = 1;       // 1 or -1: which way it turns
    int thinkIn = -1;         // ticks until it looks again; -1 before the first look
    std::vector<SimVec> seen; // every player's position at the last look, by index: their pace
    SimVec goal;              // the way it chose at the last look
};

// Sets the input of players[index] for the next step.
void steerBot(SimWorld& world, int index, SimBotMemory& memory);

} // namespace rz::server
