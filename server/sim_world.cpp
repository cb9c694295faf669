/*
 * Advances one round of a match by a fixed step, appending what happened to a caller's event list.
 * The constructor seeds the generator, wraps the team bases into the arena and keeps only the
 * offered powerup types 1 to 8. Each step then runs a set order: gems left by departed players
 * reappear, timers count down, Fireballs may burst, everyone moves, Gearlets dock and pick things
 * up, Fireballs hit, new items appear, and the outcome is checked. The players, items, gem slots,
 * pending drops and spawn timers are shared by all these stages, and their order decides what each
 * stage sees.
 */
#include "server/sim_world.hpp"

#include <algorithm>
#include <cmath>

namespace rz::server {

using namespace rules;

namespace {

// Stops at 0, so 0 always means off and a timer never goes negative.
void countDownTo0(int& ticks)
{
    if (ticks > 0)
        --ticks;
}

} // namespace

// The generator is seeded from the setup and also drives item spawns and teleports, so the same
// seed and inputs replay the same round.
SimWorld::SimWorld(const SimSetup& setup)
    : random(setup.seed)
    , field(setup.arena)
    , mode(setup.gameMode)
    , offeredPowerups(setup.powerups)
    , lengthTicks(setup.lengthTicks)
{
    for (std::size_t team = 0; team < bases.size(); ++team)
        bases[team] = field.wrap(
            {static_cast<double>(setup.arena.teamBases[team].x), static_cast<double>(setup.arena.teamBases[team].y)});
    // Types outside 1..8 are dropped; if none are left, spawnItems never places a powerup.
    offeredPowerups.erase(std::remove_if(offeredPowerups.begin(), offeredPowerups.end(),
                                         [](std::uint32_t type) { return type < 1 || type > 8; }),
                          offeredPowerups.end());
    // The first powerup waits a random 360 to 600 ticks (6 to 10 seconds), drawn from the seeded
    // generator.
    powerupDelay = std::uniform_int_distribution<int>(PowerupDelayMin, PowerupDelayMax)(random);
}

SimVec SimWorld::basePosition(int team) const
{
    // Out-of-range teams fall back to the nearest valid base, e.g. team 7 uses base 4 and team -1
    // uses base 0.
    return bases[static_cast<std::size_t>(std::clamp(team, 0, 4))];
}

void SimWorld::addPlayer(SimPlayer player)
{
    // Any position the caller set is replaced by the base.
    player.position = basePosition(player.team);
    // Remembered so that decideOutcome awards the Fireball a win only once Gearlets have actually
    // been in the round.
    if (!player.fireball())
        hadGearlets = true;
    players.push_back(std::move(player));
}

int SimWorld::findPlayer(const std::string& name) const
{
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void SimWorld::removePlayer(const std::string& name)
{
    const int index = findPlayer(name);
    if (index < 0)
        return;
    SimPlayer& player = players[static_cast<std::size_t>(index)];
    // The entry stays in players with present false instead of being erased, so player indices
    // already in events stay valid.
    player.present = false;
    player.docked = false;
    if (player.carriedGem >= 0) {
        // Its gem stays in the round where it was carried; it appears with the next step's events.
        pendingDrops.push_back({player.carriedGem, player.position});
        player.carriedGem = -1;
    }
    // Leaving can end the round at once, e.g. when the last Gearlet in play or the Fireball
    // leaves.
    decideOutcome();
}

std::uint16_t SimWorld::placeItem(std::uint16_t type, int gemIndex, SimVec position, std::vector<SimEvent>& events)
{
    SimItem item;
    item.id = nextItemId++;
    // Ids are 16 bits and 0 is skipped, so after 65535 the next id is 1.
    if (nextItemId == 0)
        nextItemId = 1;
    item.type = type;
    item.gemIndex = gemIndex;
    item.position = field.wrap(position);
    items.push_back(item);
    SimEvent event;
    event.kind = SimEvent::Kind::ItemCreated;
    event.itemId = item.id;
    event.type = type;
    event.a = item.position;
    events.push_back(event);
    return item.id;
}

void SimWorld::step(std::vector<SimEvent>& events)
{
    // Once there is a result, further steps do nothing and append no events.
    if (result)
        return;
    ++elapsed;
    // Gems of players who left are placed first, so their ItemCreated events come before anything
    // else this tick.
    for (const auto& [gemIndex, where] : pendingDrops)
        placeItem(static_cast<std::uint16_t>(wire::FirstGemType + gemIndex), gemIndex, where, events);
    pendingDrops.clear();

    for (SimPlayer& player : players)
        countDown(player);
    // Bursts are decided before moving, so the burst speed already counts in this tick's move.
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].fireball() && players[i].inPlay())
            fireballTurn(static_cast<int>(i), events);
    for (SimPlayer& player : players)
        move(player);
    for (std::size_t i = 0; i < players.size(); ++i) {
        // Docking runs before pickUp for the same player, and pickUp skips a docked player, so a
        // Gearlet that docks this tick picks nothing up.
        updateDock(static_cast<int>(i), events);
        pickUp(static_cast<int>(i), events);
    }
    // Hits use positions after moving and need centre distance below 13 units (8 + 5); a
    // recovering Fireball cannot hit.
    for (std::size_t f = 0; f < players.size(); ++f) {
        if (!players[f].fireball() || !players[f].inPlay() || players[f].recovering > 0)
            continue;
        for (std::size_t g = 0; g < players.size(); ++g) {
            const SimPlayer& gearlet = players[g];
            // After one hit the Gearlet is either out of lives or freshly invulnerable, so a
            // second Fireball in the same tick cannot hit it again.
            if (gearlet.hittable()
                && field.distance(players[f].position, gearlet.position) < FireballRadius + GearletRadius)
                hit(static_cast<int>(f), static_cast<int>(g), events);
        }
    }
    spawnItems(events);
    decideOutcome();
}

void SimWorld::countDown(SimPlayer& player)
{
    countDownTo0(player.effects.invulnerable);
    // The strong flag lasts only as long as the invulnerability ticks.
    if (player.effects.invulnerable == 0)
        player.effects.strongInvulnerable = false;
    countDownTo0(player.effects.boost);
    countDownTo0(player.effects.cloak);
    countDownTo0(player.effects.shield);
    countDownTo0(player.steamed);
    countDownTo0(player.flameBurst);
    countDownTo0(player.flameCooldown);
    countDownTo0(player.recovering);
}

void SimWorld::move(SimPlayer& player)
{
    // Docked players, players not ready and a recovering Fireball keep their place.
    if (!player.inPlay() || player.docked || !player.controllable || player.recovering > 0)
        return;
    // Input is scaled to -1..1 per axis. A diagonal of (100, 100) has length 1.414 and is cut to
    // (0.707, 0.707), so diagonals are not faster.
    double dx = std::clamp<int>(player.inputX, -100, 100) / 100.0;
    double dy = std::clamp<int>(player.inputY, -100, 100) / 100.0;
    const double length = std::hypot(dx, dy);
    if (length > 1.0) {
        dx /= length;
        dy /= length;
    }
    double speed = player.fireball() ? FireballSpeed : GearletSpeed;
    // Factors multiply: a steamed Fireball in a burst moves 94/60 × 1.35 × 0.5 ≈ 1.06 units per
    // tick.
    if (player.effects.boost > 0)
        speed *= BoostFactor;
    if (player.flameBurst > 0)
        speed *= FlameBurstFactor;
    if (player.steamed > 0)
        speed *= SteamedFactor;

    // The Fireball is never checked against walls.
    if (player.fireball()) {
        player.position = field.wrap({player.position.x + dx * speed, player.position.y + dy * speed});
        return;
    }
    // Axis by axis, so a Gearlet slides along a wall instead of sticking to it.
    const SimVec alongX = field.wrap({player.position.x + dx * speed, player.position.y});
    if (!field.blocked(alongX, GearletRadius))
        player.position = alongX;
    // Y is tried from the position after the X move, so a blocked X still lets the Y part through.
    const SimVec alongY = field.wrap({player.position.x, player.position.y + dy * speed});
    if (!field.blocked(alongY, GearletRadius))
        player.position = alongY;
}

void SimWorld::updateDock(int index, std::vector<SimEvent>& events)
{
    SimPlayer& player = players[static_cast<std::size_t>(index)];
    if (!player.inPlay() || player.fireball())
        return;
    if (!player.docked) {
        // A carrier within 10 units of its own base snaps onto it and stays docked, not moving and
        // not hittable.
        if (player.carriedGem >= 0 && field.distance(player.position, basePosition(player.team)) < BaseReach) {
            player.docked = true;
            player.dockTicks = 0;
            player.position = basePosition(player.team);
        }
        return;
    }
    // Counting starts on the tick after docking, so the gem is delivered after 120 docked ticks (2
    // seconds).
    if (++player.dockTicks < DockTicks)
        return;
    player.docked = false;
    player.dockTicks = 0;
    slots[static_cast<std::size_t>(player.carriedGem)] = true;
    player.carriedGem = -1;
    ++player.tally.gems;
    // The next gem's timer restarts from 9 seconds after each delivery.
    gemDelay = NextGemDelay;
    SimEvent event;
    event.kind = SimEvent::Kind::SlotFilled;
    event.player = index;
    events.push_back(event);
}

void SimWorld::pickUp(int index, std::vector<SimEvent>& events)
{
    SimPlayer& player = players[static_cast<std::size_t>(index)];
    if (!player.inPlay() || player.fireball() || player.docked)
        return;
    // The index advances only when an item is skipped, because erase moves the following item into
    // slot i.
    for (std::size_t i = 0; i < items.size();) {
        // Copied, not referenced, since the erase below would leave a reference dangling.
        const SimItem item = items[i];
        const bool gem = item.gemIndex >= 0;
        // A carrier skips other gems but still collects powerups; touching means closer than 11
        // units (5 + 6). Several items can be taken in one tick, but at most one gem.
        if ((gem && player.carriedGem >= 0)
            || field.distance(player.position, item.position) >= GearletRadius + ItemReach) {
            ++i;
            continue;
        }
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        if (gem) {
            player.carriedGem = item.gemIndex;
            // The burst shows only for an item the client still holds: the player event goes first.
            SimEvent burst;
            burst.kind = SimEvent::Kind::PlayerEvent;
            burst.itemId = item.id;
            burst.type = item.type;
            burst.player = index;
            burst.a = burst.b = item.position;
            events.push_back(burst);
        } else {
            ++player.tally.powerups;
            applyPowerup(index, item, events);
        }
        SimEvent collected;
        collected.kind = SimEvent::Kind::ItemCollected;
        collected.itemId = item.id;
        collected.player = index;
        events.push_back(collected);
    }
}

void SimWorld::applyPowerup(int index, const SimItem& item, std::vector<SimEvent>& events)
{
    SimPlayer& player = players[static_cast<std::size_t>(index)];
    SimEvent event;
    event.kind = SimEvent::Kind::PlayerEvent;
    event.itemId = item.id;
    event.player = index;
    event.a = event.b = item.position;
    switch (item.type) {
    case wire::PowerupInvulnerable:
        event.type = wire::CodeInvulnerable;
        // A weak pickup does not shorten a longer strong invulnerability. With 400 strong ticks
        // left nothing changes; with 200 left it becomes 300 weak ticks.
        if (!player.effects.strongInvulnerable || player.effects.invulnerable < InvulnerableTicks) {
            player.effects.invulnerable = InvulnerableTicks;
            player.effects.strongInvulnerable = false;
        }
        break;
    case wire::PowerupStrongInvulnerable:
        event.type = wire::CodeInvulnerable;
        player.effects.invulnerable = StrongInvulnerableTicks;
        player.effects.strongInvulnerable = true;
        break;
    case wire::PowerupBoost:
        event.type = wire::CodeBoost;
        player.effects.boost = BoostTicks;
        break;
    case wire::PowerupCloak:
        event.type = wire::CodeGet;
        player.effects.cloak = CloakTicks;
        break;
    case wire::PowerupShield:
        event.type = wire::CodeGet;
        player.effects.shield = ShieldTicks;
        break;
    case wire::PowerupExtraLife:
        event.type = wire::CodeGet;
        player.lives = std::min(MaxLives, player.lives + 1);
        break;
    case wire::PowerupTeleport:
        event.type = wire::CodeTeleport;
        // a is where the player was and b where it lands.
        event.a = player.position;
        player.position = freeSpot();
        event.b = player.position;
        break;
    case wire::PowerupSteam:
        event.type = wire::CodeSteam;
        // Every Fireball is steamed, whether in play or not.
        for (SimPlayer& other : players)
            if (other.fireball())
                other.steamed = SteamTicks;
        break;
    // An unknown type leaves the player unchanged and adds no PlayerEvent; pickUp still records
    // the collection.
    default: return;
    }
    events.push_back(event);
}

void SimWorld::fireballTurn(int index, std::vector<SimEvent>& events)
{
    SimPlayer& fireball = players[static_cast<std::size_t>(index)];
    // During the 600-tick cooldown no burst is tried; the 45-tick burst ends long before the next
    // can start.
    if (fireball.flameCooldown > 0 || !fireball.controllable)
        return;
    for (const SimPlayer& gearlet : players) {
        if (!gearlet.hittable())
            continue;
        const double distance = field.distance(fireball.position, gearlet.position);
        // A cloaked Gearlet counts only within 45 units, even though the burst reaches 60.
        const bool seen = gearlet.effects.cloak == 0 || distance <= CloakVisibleRange;
        if (seen && distance <= FlameBurstRange) {
            fireball.flameBurst = FlameBurstTicks;
            fireball.flameCooldown = FlameBurstCooldown;
            SimEvent event;
            event.kind = SimEvent::Kind::PlayerEvent;
            event.type = wire::CodeFlame;
            event.player = index;
            event.a = event.b = fireball.position;
            events.push_back(event);
            // The first qualifying Gearlet triggers the burst; the rest are not looked at.
            return;
        }
    }
}

void SimWorld::hit(int fireball, int gearletIndex, std::vector<SimEvent>& events)
{
    SimPlayer& gearlet = players[static_cast<std::size_t>(gearletIndex)];
    SimEvent event;
    event.kind = SimEvent::Kind::Hit;
    event.player = gearletIndex;
    event.a = event.b = gearlet.position;
    // The Hit event goes before the dropped gem's ItemCreated, both at the spot of the hit.
    events.push_back(event);
    ++players[static_cast<std::size_t>(fireball)].tally.kills;
    // The Fireball then stands still and cannot hit for 180 ticks.
    players[static_cast<std::size_t>(fireball)].recovering = FireballRecoveryTicks;
    ++gearlet.tally.deaths;
    --gearlet.lives;
    if (gearlet.carriedGem >= 0) {
        // The dropped gem is a new item with a new id.
        placeItem(static_cast<std::uint16_t>(wire::FirstGemType + gearlet.carriedGem), gearlet.carriedGem,
                  gearlet.position, events);
        gearlet.carriedGem = -1;
    }
    // At 0 lives the Gearlet stays where it was and is out of play from now on.
    if (gearlet.lives > 0) {
        gearlet.position = basePosition(gearlet.team);
        gearlet.effects.invulnerable = RespawnInvulnerableTicks;
        gearlet.effects.strongInvulnerable = false;
    }
}

// At most one gem is in the round at a time: a gem lying on the floor, a carried gem or a pending
// drop all hold back the next one.
bool SimWorld::gemInCirculation() const
{
    for (const SimItem& item : items)
        if (item.gemIndex >= 0)
            return true;
    for (const SimPlayer& player : players)
        if (player.carriedGem >= 0)
            return true;
    return !pendingDrops.empty();
}

void SimWorld::spawnItems(std::vector<SimEvent>& events)
{
    // The gem timer runs only while no gem is in circulation.
    if (nextGem < GemCount && !gemInCirculation()) {
        if (gemDelay > 0) {
            --gemDelay;
        } else {
            placeItem(static_cast<std::uint16_t>(wire::FirstGemType + nextGem), nextGem, freeSpot(), events);
            ++nextGem;
        }
    }
    if (offeredPowerups.empty())
        return;
    if (powerupDelay > 0) {
        --powerupDelay;
        return;
    }
    // The interval is redrawn even when the floor is full, so a full floor skips a whole interval.
    powerupDelay = std::uniform_int_distribution<int>(PowerupDelayMin, PowerupDelayMax)(random);
    const auto onFloor =
        std::count_if(items.begin(), items.end(), [](const SimItem& item) { return item.gemIndex < 0; });
    if (onFloor >= MaxPowerupsOnFloor)
        return;
    // Drawn uniformly from the list, so a type offered twice comes up twice as often.
    const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, offeredPowerups.size() - 1)(random);
    placeItem(static_cast<std::uint16_t>(offeredPowerups[pick]), -1, freeSpot(), events);
}

SimVec SimWorld::freeSpot()
{
    // With no free cell the default point is returned.
    const std::vector<SimVec> free = field.freeCellCentres();
    if (free.empty())
        return {};
    std::uniform_int_distribution<std::size_t> anyCell(0, free.size() - 1);
    // Up to 40 random cells are tried, rejecting any within 30 units of a player in play or of a
    // base, or within one cell of an item.
    for (int attempt = 0; attempt < 40; ++attempt) {
        const SimVec candidate = free[anyCell(random)];
        bool clear = true;
        for (const SimPlayer& player : players)
            if (player.inPlay() && field.distance(player.position, candidate) < SpawnClearance)
                clear = false;
        for (const SimVec& base : bases)
            if (field.distance(base, candidate) < SpawnClearance)
                clear = false;
        for (const SimItem& item : items)
            if (field.distance(item.position, candidate) < CellUnits)
                clear = false;
        if (clear)
            return candidate;
    }
    // After 40 rejections any free cell is taken without the checks.
    return free[anyCell(random)];
}

void SimWorld::decideOutcome()
{
    if (result)
        return;
    // The Fireball counts while present, even at 0 lives.
    const bool fireballPresent =
        std::any_of(players.begin(), players.end(), [](const SimPlayer& p) { return p.fireball() && p.present; });
    const bool gearletIn =
        std::any_of(players.begin(), players.end(), [](const SimPlayer& p) { return !p.fireball() && p.inPlay(); });
    const bool allSlots = std::all_of(slots.begin(), slots.end(), [](bool filled) { return filled; });

    // Checked in order: the Fireball wins once every Gearlet that joined is out, before any other
    // rule.
    if (hadGearlets && !gearletIn)
        result = wire::WinnerFireball;
    else if (!fireballPresent && gearletIn)
        result = wire::WinnerGearlets; // the Fireball left the lobby
    else if (mode == wire::GameModeTreasury && allSlots)
        result = wire::WinnerGearlets;
    else if (elapsed >= lengthTicks)
        result = mode == wire::GameModeTreasury ? wire::WinnerFireball
                                                : (gearletIn ? wire::WinnerGearlets : wire::WinnerFireball);
}

} // namespace rz::server
