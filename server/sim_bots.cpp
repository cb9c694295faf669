#include "server/sim_bots.hpp"

#include <cmath>
#include <limits>
#include <optional>

namespace rz::server {

using namespace rules;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double WayRadius = GearletRadius + 0.5; // a little room, so the way found is one the Gearlet fits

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

// The neighbour of `cell` one step nearer the goal of `steps`.
int nextCell(const SimArena& arena, const std::vector<std::uint16_t>& steps, int cell)
{
    const int wide = arena.width();
    const int high = arena.height();
    const int x = cell % wide;
    const int y = cell / wide;
    const int neighbours[4] = {y * wide + (x + 1) % wide, y * wide + (x + wide - 1) % wide, ((y + 1) % high) * wide + x,
                               ((y + high - 1) % high) * wide + x};
    int best = cell;
    for (const int next : neighbours)
        if (steps[static_cast<std::size_t>(next)] < steps[static_cast<std::size_t>(best)])
            best = next;
    return best;
}

// Which way a Gearlet goes to reach `to`: straight when nothing is in the way, else along the shortest walk,
// cutting its corners as far ahead as it can see.
SimVec wayTo(const SimArena& arena, SimVec from, SimVec to)
{
    if (arena.distance(from, to) <= PathLookaheadCells * CellUnits && arena.clearWay(from, to, WayRadius))
        return arena.delta(from, to);
    const std::vector<std::uint16_t>& steps = arena.stepsTo(arena.cellAt(to));
    int cell = arena.cellAt(from);
    if (steps[static_cast<std::size_t>(cell)] == SimArena::NoPath)
        return arena.delta(from, to);
    SimVec target = to;
    for (int ahead = 0; ahead < PathLookaheadCells && steps[static_cast<std::size_t>(cell)] > 0; ++ahead) {
        cell = nextCell(arena, steps, cell);
        const SimVec centre = arena.centreOfCell(cell);
        if (ahead > 0 && !arena.clearWay(from, centre, WayRadius))
            break;
        target = centre;
    }
    return arena.delta(from, target);
}

// About how far a Gearlet walks to reach `to`: the straight distance, or the walk from cell to cell when walls
// make it much longer.
double walkLength(const SimArena& arena, SimVec from, SimVec to)
{
    const double straight = arena.distance(from, to);
    const std::uint16_t steps = arena.stepsTo(arena.cellAt(to))[static_cast<std::size_t>(arena.cellAt(from))];
    if (steps == SimArena::NoPath)
        return std::numeric_limits<double>::max();
    // A walk from cell to cell goes round corners even in the open: up to about 1.4 times the straight way.
    return std::max(straight, steps * CellUnits / 1.5);
}

// Where a Gearlet ends up moving `length` in `direction`, sliding along walls as the world moves it.
SimVec slide(const SimArena& arena, SimVec from, SimVec direction, double length)
{
    constexpr double Step = CellUnits; // a disc 10 wide cannot hop over a wall 20 wide in one step
    SimVec at = from;
    for (double done = 0.0; done < length; done += Step) {
        const SimVec alongX = arena.wrap({at.x + direction.x * Step, at.y});
        if (!arena.blocked(alongX, GearletRadius))
            at = alongX;
        const SimVec alongY = arena.wrap({at.x, at.y + direction.y * Step});
        if (!arena.blocked(alongY, GearletRadius))
            at = alongY;
    }
    return at;
}

bool protectedFromHits(const SimPlayer& self)
{
    return self.effects.invulnerable > ProtectionMarginTicks || self.effects.shield > ProtectionMarginTicks;
}

// The Fireball a Gearlet must keep away from now, if any.
const SimPlayer* threat(const SimWorld& world, const SimPlayer& self)
{
    if (protectedFromHits(self))
        return nullptr;
    const SimPlayer* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (const SimPlayer& other : world.players) {
        if (!other.fireball() || !other.inPlay())
            continue;
        const double distance = world.arena().distance(self.position, other.position);
        const double range = other.recovering > 0 ? FleeRangeRecovering : FleeRange;
        if (distance < range && distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &other;
        }
    }
    return nearest;
}

// The way that takes a Gearlet farthest from the Fireball within a short run, leaning towards `home` if given.
SimVec flee(const SimArena& arena, const SimPlayer& self, const SimPlayer& fireball, std::optional<SimVec> home)
{
    SimVec best{};
    double bestScore = -std::numeric_limits<double>::max();
    for (int k = 0; k < 16; ++k) {
        const SimVec direction{std::cos(k * Pi / 8.0), std::sin(k * Pi / 8.0)};
        const SimVec end = slide(arena, self.position, direction, FleeLookahead);
        double score = arena.distance(end, fireball.position);
        if (arena.distance(self.position, end) < FleeLookahead / 2.0)
            score -= FleeBlockedPenalty;
        if (home)
            score += FleeHomeWeight * (arena.distance(self.position, *home) - arena.distance(end, *home));
        if (score > bestScore) {
            bestScore = score;
            best = direction;
        }
    }
    return best;
}

SimVec gearletGoal(const SimWorld& world, const SimPlayer& self)
{
    const SimArena& arena = world.arena();
    const SimVec home = world.basePosition(self.team);
    if (const SimPlayer* fireball = threat(world, self))
        return flee(arena, self, *fireball, self.carriedGem >= 0 ? std::optional<SimVec>(home) : std::nullopt);
    if (self.carriedGem >= 0)
        return wayTo(arena, self.position, home);

    const SimItem* nearestGem = nullptr;
    const SimItem* nearestPowerup = nullptr;
    double gemLength = std::numeric_limits<double>::max();
    double powerupLength = PowerupDetourRange;
    for (const SimItem& item : world.items) {
        if (item.gemIndex >= 0) {
            const double length = walkLength(arena, self.position, item.position);
            if (length < gemLength) {
                gemLength = length;
                nearestGem = &item;
            }
        } else if (arena.distance(self.position, item.position) < powerupLength) {
            const double length = walkLength(arena, self.position, item.position);
            if (length < powerupLength) {
                powerupLength = length;
                nearestPowerup = &item;
            }
        }
    }
    if (nearestPowerup)
        return wayTo(arena, self.position, nearestPowerup->position);
    if (nearestGem)
        return wayTo(arena, self.position, nearestGem->position);
    return wayTo(arena, self.position, home);
}

bool seenByFireball(const SimWorld& world, const SimPlayer& fireball, const SimPlayer& gearlet)
{
    return gearlet.effects.cloak == 0
        || world.arena().distance(fireball.position, gearlet.position) <= CloakVisibleRange;
}

SimVec fireballGoal(const SimWorld& world, const SimPlayer& self, const SimBotMemory& memory, int thoughtTicks)
{
    const SimArena& arena = world.arena();
    const SimPlayer* target = nullptr;
    std::size_t targetIndex = 0;
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < world.players.size(); ++i) {
        const SimPlayer& other = world.players[i];
        if (!other.hittable() || !seenByFireball(world, self, other))
            continue;
        // A carrier counts as nearer: hitting it also sends its gem back to the floor.
        const double distance =
            arena.distance(self.position, other.position) * (other.carriedGem >= 0 ? CarrierPreference : 1.0);
        if (distance < best) {
            best = distance;
            target = &other;
            targetIndex = i;
        }
    }
    if (target) {
        SimVec aimAt = target->position;
        if (targetIndex < memory.seen.size() && thoughtTicks > 0) {
            // Where the prey is going: its pace since the last look, as far ahead as the chase will take.
            const SimVec moved = arena.delta(memory.seen[targetIndex], target->position);
            const double ahead =
                std::min(FireballLeadTicks, arena.distance(self.position, target->position) / FireballSpeed);
            aimAt = arena.wrap({aimAt.x + moved.x / thoughtTicks * ahead, aimAt.y + moved.y / thoughtTicks * ahead});
        }
        return arena.delta(self.position, aimAt);
    }
    // Nobody to hunt: wait by the Gearlet whose protection runs out first, the nearer one when alike.
    const SimPlayer* next = nullptr;
    double soonest = std::numeric_limits<double>::max();
    for (const SimPlayer& other : world.players) {
        if (other.fireball() || !other.inPlay() || other.docked)
            continue;
        const int protection = std::max(other.effects.invulnerable, other.effects.shield);
        const double wait = protection * FireballSpeed + arena.distance(self.position, other.position);
        if (wait < soonest) {
            soonest = wait;
            next = &other;
        }
    }
    if (!next)
        return arena.delta(self.position, world.basePosition(0));
    return arena.delta(self.position, next->position);
}

} // namespace

void steerBot(SimWorld& world, int index, SimBotMemory& memory)
{
    SimPlayer& self = world.players[static_cast<std::size_t>(index)];
    if (!self.inPlay() || self.docked)
        return;

    const bool madeWay = world.arena().distance(memory.lastPosition, self.position) > 0.2;
    memory.lastPosition = self.position;
    if (memory.thinkIn < 0)
        memory.thinkIn = index % BotThinkTicks; // bots look at different ticks, like people
    if (memory.thinkIn == 0) {
        const int thoughtTicks = memory.seen.empty() ? 0 : BotThinkTicks;
        memory.goal = self.fireball() ? fireballGoal(world, self, memory, thoughtTicks) : gearletGoal(world, self);
        memory.seen.clear();
        for (const SimPlayer& player : world.players)
            memory.seen.push_back(player.position);
        memory.thinkIn = BotThinkTicks;
    }
    --memory.thinkIn;
    SimVec goal = memory.goal;

    const bool wantsToMove = std::hypot(goal.x, goal.y) >= 0.5;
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
