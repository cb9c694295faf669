#pragma once
// The server's own players. A Gearlet bot runs from the Fireball when it is close, else carries its gem
// home, else grabs a nearby powerup, else heads for the nearest gem. The Fireball bot chases the nearest
// Gearlet it can see. A bot that stops making way (a wall between it and its goal) turns aside for a moment.
#include "server/sim_world.hpp"

namespace rz::server {

struct SimBotMemory {
    SimVec lastPosition;
    int stuckTicks = 0;
    int detourTicks = 0;
    int detourSide = 1; // 1 or -1: which way it turns
};

// Sets the input of players[index] for the next step.
void steerBot(SimWorld& world, int index, SimBotMemory& memory);

} // namespace rz::server
