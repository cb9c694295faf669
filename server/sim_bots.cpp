#include "server/sim_bots.hpp"

#include <cmath>
#include <limits>

namespace rz::server {

using namespace rules;

namespace {

constexpr double FleeRange = 80.0;
constexpr double CarrierPreference = 0.6;
constexpr double PowerupDetourRange = 70.0;
constexpr int StuckAfterTicks = ticksOf(0.4);
constexpr int DetourTicks = ticksOf(0.6);

void aim(SimPlayer& player, SimVec direction)
{
    const double length = std::hypot(direction.x, direction.y);
    if (length < 0.5) {
        player.inputX = player.inputY = 0;
        return;
    }
    player.inputX = static_cast<std::int8_t>(std::lround(direction.x / length * 100.0));
    player.inputY = static_cast<std::int8_t>(std::lround(direction.y / length * 100.0));
}

bool seenByFireball(const SimWorld& world, const SimPlayer& fireball, const SimPlayer& gearlet)
{
    return gearlet.effects.cloak == 0
        || world.arena().distance(fireball.position, gearlet.position) <= CloakVisibleRange;
}

SimVec gearletGoal(const SimWorld& world, const SimPlayer& self)
{
    const SimArena& arena = world.arena();
    for (const SimPlayer& other : world.players) {
        if (!other.fireball() || !other.inPlay())
            continue;
        const SimVec towards = arena.delta(self.position, other.position);
        if (std::hypot(towards.x, towards.y) < FleeRange && self.effects.invulnerable == 0 && self.effects.shield == 0)
            return {-towards.x, -towards.y};
    }
    if (self.carriedGem >= 0)
        return arena.delta(self.position, world.basePosition(self.team));

    const SimItem* nearestGem = nullptr;
    const SimItem* nearestPowerup = nullptr;
    double gemDistance = std::numeric_limits<double>::max();
    double powerupDistance = PowerupDetourRange;
    for (const SimItem& item : world.items) {
        const double distance = arena.distance(self.position, item.position);
        if (item.gemIndex >= 0 && distance < gemDistance) {
            gemDistance = distance;
            nearestGem = &item;
        } else if (item.gemIndex < 0 && distance < powerupDistance) {
            powerupDistance = distance;
            nearestPowerup = &item;
        }
    }
    if (nearestPowerup)
        return arena.delta(self.position, nearestPowerup->position);
    if (nearestGem)
        return arena.delta(self.position, nearestGem->position);
    return arena.delta(self.position, world.basePosition(self.team));
}

SimVec fireballGoal(const SimWorld& world, const SimPlayer& self)
{
    const SimPlayer* target = nullptr;
    double best = std::numeric_limits<double>::max();
    for (const SimPlayer& other : world.players) {
        if (!other.hittable() || !seenByFireball(world, self, other))
            continue;
        // A carrier counts as nearer: hitting it also sends its gem back to the floor.
        const double distance =
            world.arena().distance(self.position, other.position) * (other.carriedGem >= 0 ? CarrierPreference : 1.0);
        if (distance < best) {
            best = distance;
            target = &other;
        }
    }
    if (!target)
        return world.arena().delta(self.position, world.basePosition(0));
    return world.arena().delta(self.position, target->position);
}

} // namespace

void steerBot(SimWorld& world, int index, SimBotMemory& memory)
{
    SimPlayer& self = world.players[static_cast<std::size_t>(index)];
    if (!self.inPlay() || self.docked)
        return;
    SimVec goal = self.fireball() ? fireballGoal(world, self) : gearletGoal(world, self);

    const bool wantsToMove = std::hypot(goal.x, goal.y) >= 0.5;
    const bool madeWay = world.arena().distance(memory.lastPosition, self.position) > 0.2;
    memory.lastPosition = self.position;
    if (wantsToMove && !madeWay && memory.detourTicks == 0 && ++memory.stuckTicks >= StuckAfterTicks) {
        memory.stuckTicks = 0;
        memory.detourTicks = DetourTicks;
        memory.detourSide = (world.random() & 1u) ? 1 : -1;
    } else if (madeWay) {
        memory.stuckTicks = 0;
    }
    if (memory.detourTicks > 0) {
        --memory.detourTicks;
        goal = {-goal.y * memory.detourSide, goal.x * memory.detourSide};
    }
    aim(self, goal);
}

} // namespace rz::server
