/*
 * Applies the server's match messages to the match group and turns them into sounds and particle
 * effects. applyMatchUpdate walks a body of keyed fields; each reader parses its whole entry into
 * locals first and takes MatchAccess only to write the results. It compares the phase before and
 * after the body and calls onMatchPhaseChange on a change. applyMatchEvent dispatches round
 * resets, hits, sparks and item events, and item events in turn update the item map or become
 * player events that play sounds and emit particles. Sounds, music and emitters are called after
 * the mutex is released.
 */
#include "match/match_messages.hpp"

#include "match/emitters.hpp"
#include "match/local_marker.hpp"
#include "match/local_player.hpp"
#include "match/match_group.hpp"
#include "match/particle_store.hpp"
#include "match/roster.hpp"
#include "match/sound.hpp"
#include "resources/asset_store.hpp"
#include "resources/platform.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace rz {

namespace {

// Positions sent as whole world units.
sf::Vector2f wholeUnits(std::int16_t x, std::int16_t y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Positions sent in hundredths of a unit: (1250, -300) becomes (12.5, -3).
sf::Vector2f hundredths(std::int32_t x, std::int32_t y)
{
    return {static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f};
}

// ---- MatchUpdate keys: each answers false when its body was cut short (and then applies nothing).

bool readGrid(wire::Reader& reader)
{
    // Width and height are one byte each, so a grid has at most 255 × 255 cells; canHold is asked
    // about the one-byte cells before the cell vector is sized from the header.
    const std::uint8_t width = reader.u8();
    const std::uint8_t height = reader.u8();
    const std::size_t cellCount = static_cast<std::size_t>(width) * height;
    if (!reader.canHold(cellCount, 1))
        return false;
    std::vector<std::uint32_t> cells(cellCount);
    for (std::uint32_t& cell : cells)
        cell = reader.u8();
    // Each spawn point is two 16-bit coordinates, four bytes.
    const std::uint8_t spawnCount = reader.u8();
    if (!reader.canHold(spawnCount, 4))
        return false;
    std::vector<sf::Vector2f> spawns;
    for (std::uint8_t index = 0; index < spawnCount; ++index) {
        const std::int16_t x = reader.i16();
        const std::int16_t y = reader.i16();
        spawns.push_back(wholeUnits(x, y));
    }
    // A read past the end is only caught here, so nothing is written to the state until the whole
    // grid and spawn list have been read.
    if (!reader.ok())
        return false;
    const MatchAccess access;
    MatchState& state = access.state();
    // The copy relies on resize leaving exactly width × height cells, the same count read above.
    state.grid.resize(width, height);
    std::copy(cells.begin(), cells.end(), state.grid.cells.begin());
    state.spawnPoints = std::move(spawns);
    return true;
}

bool readMatchTime(wire::Reader& reader)
{
    // Milliseconds are cut to whole seconds and capped: 7,654,321 becomes 7,654,000, and anything
    // past 2,147,483,647 becomes 2,147,483,000, so the value fits the 32-bit duration.
    const std::uint64_t milliseconds = reader.u64();
    if (!reader.ok())
        return false;
    // Whole seconds only; a time beyond the 32-bit millisecond duration saturates at its last whole second.
    constexpr std::uint64_t longest = std::numeric_limits<std::int32_t>::max() / 1000 * 1000;
    const std::uint64_t whole = std::min<std::uint64_t>(milliseconds / 1000 * 1000, longest);
    const MatchAccess access;
    access.state().matchTimer.startMilliseconds(static_cast<std::int64_t>(whole));
    return true;
}

bool readTeams(wire::Reader& reader)
{
    const std::uint8_t count = reader.u8();
    if (!reader.canHold(count, 8))
        return false;
    for (std::uint8_t index = 0; index < count; ++index) {
        const std::string name = reader.string();
        const std::int32_t team = reader.i32();
        if (!reader.ok())
            return false;
        // Names the roster does not know are read and skipped; each known player's team is written
        // under its own short lock, since team is a per-match field.
        const FoundPlayer player = findPlayer(name);
        if (!player)
            continue;
        const MatchAccess access;
        player->team = team;
    }
    return true;
}

// Answers the number of slots that changed, or -1 when cut short.
int readGemSlots(wire::Reader& reader)
{
    // A fixed number of booleans with no count on the wire; all are read before the state is
    // locked.
    std::array<bool, wire::GemSlotCount> slots{};
    for (bool& slot : slots)
        slot = reader.boolean();
    if (!reader.ok())
        return -1;
    const MatchAccess access;
    MatchState& state = access.state();
    // Counts differing slots: if one slot fills and another empties in the same update, changed is
    // 2.
    int changed = 0;
    for (std::size_t index = 0; index < wire::GemSlotCount; ++index)
        if (state.gemSlots[index] != slots[index])
            ++changed;
    state.gemSlots = slots;
    return changed;
}

bool readPowerups(wire::Reader& reader)
{
    // Duplicate values are dropped while the first-seen order is kept, so the stored list holds
    // each powerup once.
    const std::uint16_t count = reader.u16();
    if (!reader.canHold(count, 4))
        return false;
    std::vector<std::uint32_t> powerups;
    for (std::uint16_t index = 0; index < count; ++index) {
        const std::uint32_t value = reader.u32();
        if (std::find(powerups.begin(), powerups.end(), value) == powerups.end())
            powerups.push_back(value);
    }
    if (!reader.ok())
        return false;
    const MatchAccess access;
    access.state().availablePowerups = std::move(powerups);
    return true;
}

struct IndexedPoint {
    std::uint8_t index;
    sf::Vector2f point;
};

// Each entry is five bytes: a one-byte index and two 16-bit coordinates. Points are appended
// before ok() is checked, and callers discard the vector when this answers false.
bool readIndexedPoints(wire::Reader& reader, std::vector<IndexedPoint>& points, std::uint8_t& count)
{
    count = reader.u8();
    if (!reader.canHold(count, 5))
        return false;
    for (std::uint8_t entry = 0; entry < count; ++entry) {
        const std::uint8_t index = reader.u8();
        const std::int16_t x = reader.i16();
        const std::int16_t y = reader.i16();
        points.push_back({index, wholeUnits(x, y)});
    }
    return reader.ok();
}

bool readTeamBases(wire::Reader& reader)
{
    std::vector<IndexedPoint> bases;
    std::uint8_t count = 0;
    if (!readIndexedPoints(reader, bases, count))
        return false;
    const MatchAccess access;
    MatchState& state = access.state();
    for (const IndexedPoint& base : bases)
        if (base.index < wire::TeamCount) // only the five teams have a base
            state.teamBases[base.index] = base.point;
    return true;
}

bool readFlamePoints(wire::Reader& reader)
{
    std::vector<IndexedPoint> flames;
    std::uint8_t count = 0;
    if (!readIndexedPoints(reader, flames, count))
        return false;
    const MatchAccess access;
    MatchState& state = access.state();
    // The list takes the new count; resize keeps existing points, so a point whose index is not
    // named keeps its old value, or a default one if the list grew.
    state.flamePoints.resize(count);
    for (const IndexedPoint& flame : flames)
        if (flame.index < count)
            state.flamePoints[flame.index] = flame.point;
    return true;
}

template <typename Field>
bool readInto(wire::Reader& reader, Field MatchState::*field)
{
    // Bool fields are read with boolean(); every other field is read as four bytes and converted
    // to its type.
    Field value;
    if constexpr (std::is_same_v<Field, bool>)
        value = reader.boolean();
    else
        value = reader.u32();
    if (!reader.ok())
        return false;
    const MatchAccess access;
    access.state().*field = value;
    return true;
}

// The phase is also published on its own for the threads that pick screens and gate sending by it.
bool readPhase(wire::Reader& reader)
{
    // The raw value is cast without a range check.
    const auto phase = static_cast<wire::MatchPhase>(reader.u32());
    if (!reader.ok())
        return false;
    const MatchAccess access;
    access.state().phase = phase;
    matchPhase().store(phase);
    return true;
}

// ---- Player events (MatchEvent kind 3, event 2).

struct PlayerEvent {
    std::uint16_t itemId = 0;
    std::uint16_t code = 0;
    std::string name;
    // Both points are in world units, converted from hundredths by the reader of the event.
    sf::Vector2f from;
    sf::Vector2f to;
};

// The team of a named player, if the roster knows the name.
bool teamOf(const std::string& name, std::int32_t& team)
{
    // The roster lookup runs first; the mutex is then held only to read team, a per-match field.
    const FoundPlayer player = findPlayer(name);
    if (!player)
        return false;
    const MatchAccess access;
    team = player->team;
    return true;
}

// Only an item still in the map and a team with a colour produce trails; the grid size is read
// under the lock and the emitters run after it.
void teleportTrails(const PlayerEvent& event)
{
    std::int32_t team = wire::TeamUnassigned;
    if (!teamOf(event.name, team))
        return;
    const sf::Color* colour = teamColor(team);
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    {
        const MatchAccess access;
        const MatchState& state = access.state();
        if (state.items.find(event.itemId) == state.items.end())
            return;
        // The arena spans ±10 units per cell about the origin: a grid 30 cells wide gives ±300.
        halfWidth = 10.0f * static_cast<float>(state.grid.width);
        halfHeight = 10.0f * static_cast<float>(state.grid.height);
    }
    if (!colour)
        return;
    emitTeleportTrail(event.from, event.to, *colour);
    // A landing point past an edge shows on the other side of the wrapping arena too.
    float shiftX = 0.0f;
    // With halfWidth 300, a landing at x 320 shifts the copy by -600, so it lands at -280; at most
    // one extra copy per axis, none diagonal.
    if (event.to.x < -halfWidth)
        shiftX = 2.0f * halfWidth;
    else if (event.to.x > halfWidth)
        shiftX = -2.0f * halfWidth;
    if (shiftX != 0.0f)
        emitTeleportTrail(event.from + sf::Vector2f(shiftX, 0.0f), event.to + sf::Vector2f(shiftX, 0.0f), *colour);
    float shiftY = 0.0f;
    if (event.to.y < -halfHeight)
        shiftY = 2.0f * halfHeight;
    else if (event.to.y > halfHeight)
        shiftY = -2.0f * halfHeight;
    if (shiftY != 0.0f)
        emitTeleportTrail(event.from + sf::Vector2f(0.0f, shiftY), event.to + sf::Vector2f(0.0f, shiftY), *colour);
}

void applyPlayerEvent(const PlayerEvent& event)
{
    // Each powerup code plays its own sound at its own volume; the flame sound plays only for a
    // player on the Fireball's team.
    switch (event.code) {
    case wire::CodeInvulnerable: playSoundAt(audioPath("sound/invuln.wav"), 64); return;
    case wire::CodeBoost: playSoundAt(audioPath("sound/boost.ogg"), 24); return;
    case wire::CodeGet: playSoundAt(audioPath("sound/get.wav"), 24); return;
    case wire::CodeFlame: {
        std::int32_t team = wire::TeamUnassigned;
        if (teamOf(event.name, team) && team == wire::TeamFireball)
            playSoundAt(audioPath("sound/flame.wav"), 64);
        return;
    }
    case wire::CodeTeleport:
        teleportTrails(event);
        playSoundAt(audioPath("sound/teleport.wav"), 24);
        return;
    case wire::CodeSteam:
        emitSteamPuff(event.from);
        playSoundAt(audioPath("sound/steam.wav"), 48);
        return;
    default: break;
    }
    // Codes up to LastPowerupCode with no case of their own end here; higher codes burst at the
    // item's position in the item's colour.
    if (event.code <= wire::LastPowerupCode)
        return;
    sf::Vector2f position;
    sf::Color colour;
    {
        const MatchAccess access;
        const MatchState& state = access.state();
        const auto found = state.items.find(event.itemId);
        // An item no longer in the map produces no burst.
        if (found == state.items.end())
            return;
        position = found->second.position;
        colour = itemColor(found->second.type);
    }
    emitItemBurst(position, colour);
}

// The Gearlet team of the named player, or 0 when it has none (unknown, the Fireball, unassigned, out of range).
std::int32_t gearletTeam(const std::string& name)
{
    // 0 stands for none, so callers can test the answer directly in an if.
    std::int32_t team = wire::TeamUnassigned;
    if (!teamOf(name, team) || team < wire::TeamYellow || team >= wire::TeamCount)
        return 0;
    return team;
}

} // namespace

void applyMatchUpdate(wire::Reader& reader)
{
    // The phase is read under its own short lock, so the loop's readers can take the mutex
    // themselves.
    wire::MatchPhase phaseBefore;
    {
        const MatchAccess access;
        phaseBefore = access.state().phase;
    }
    int gemChanges = 0;
    bool whole = true;
    // Reading stops at the first cut-short body; keys already applied stay applied.
    while (whole && !reader.atEnd()) {
        const std::int32_t key = reader.i32();
        if (!reader.ok())
            break;
        switch (key) {
        case wire::KeyGrid: whole = readGrid(reader); break;
        case wire::KeyCountdownFlag: whole = readInto(reader, &MatchState::lobbyFlag); break;
        case wire::KeyTimer: whole = readMatchTime(reader); break;
        case wire::KeyPhase: whole = readPhase(reader); break;
        case wire::KeyTeams: whole = readTeams(reader); break;
        case wire::KeyWinner: whole = readInto(reader, &MatchState::winner); break;
        case wire::KeyGameMode: whole = readInto(reader, &MatchState::gameMode); break;
        case wire::KeyGemSlots: {
            const int changed = readGemSlots(reader);
            whole = changed >= 0;
            gemChanges += std::max(changed, 0);
            break;
        }
        case wire::KeyQueueType: whole = readInto(reader, &MatchState::queueType); break;
        case wire::KeyPowerups: whole = readPowerups(reader); break;
        case wire::KeyTeamBases: whole = readTeamBases(reader); break;
        case wire::KeyFlamePoints: whole = readFlamePoints(reader); break;
        // Unknown keys carry no body, so the loop goes straight on to the next key.
        default: break; // no body: only the key's four bytes
        }
    }
    // A slot that empties sounds the same as one that fills; each change is one start of the gem voice.
    for (int change = 0; change < gemChanges; ++change)
        playSoundAt(audioPath("sound/gemget.wav"), 48);

    wire::MatchPhase phaseAfter;
    {
        const MatchAccess access;
        phaseAfter = access.state().phase;
    }
    // Only the phase at the start and at the end of the body are compared: Lobby to Running and
    // back to Lobby in one update produces no call.
    if (phaseAfter != phaseBefore)
        onMatchPhaseChange(phaseAfter);
}

void onMatchPhaseChange(wire::MatchPhase newPhase)
{
    // Every change clears all particles and stops the music before the new phase starts its own;
    // phases other than the three below stay silent.
    clearParticles();
    stopMusic();
    if (newPhase == wire::MatchPhase::Lobby)
        emitLobbyFlame();
    else if (newPhase == wire::MatchPhase::Running) {
        playMusic(audioPath(pickMatchTrack()), 12);
        // The ring waits in the marker until the arena first shows.
        markRoundStart(localMarker());
    } else if (newPhase == wire::MatchPhase::Results)
        playMusic(audioPath("music/this_is_life.ogg"), 32);
}

void applyPlayerMove(const std::string& name, wire::Reader& reader)
{
    // For an unknown name the body is not read at all.
    const FoundPlayer player = findPlayer(name);
    if (!player)
        return;
    const wire::PlayerMoveState move = wire::readPlayerMoveState(reader);
    if (!reader.ok())
        return;

    const MatchAccess access;
    // The sequence is compared under the lock, so concurrent readers never see a half-applied
    // move; an equal sequence is still applied.
    if (move.sequence < player->lastSequence)
        return; // stale
    player->lastSequence = move.sequence;
    player->position = hundredths(move.x, move.y);
    player->radius = move.radius;
    player->lives = move.lives;
    // Effects are merged by key: keys missing from this move keep their earlier values.
    for (const wire::EffectEntry& effect : move.effects)
        player->effects[effect.key] = static_cast<std::int32_t>(effect.value);
    player->docked = move.docked;
    player->dockProgress = move.dockProgress;
}

void applyMatchEventItem(wire::Reader& reader)
{
    const std::uint32_t event = reader.u32();
    if (!reader.ok())
        return;
    switch (event) {
    case wire::ItemCreated: {
        const wire::ItemCreatedBody created = wire::readItemCreated(reader);
        if (!reader.ok())
            return;
        Item item;
        item.id = created.id;
        item.type = created.type;
        item.position = wholeUnits(created.x, created.y);
        // Type 0 gets no sprite.
        if (created.type != 0)
            item.sprite = &getTexture(itemTextureName(created.type));
        {
            const MatchAccess access;
            // An item with an id already in the map is replaced whole.
            access.state().items[created.id] = item;
        }
        playSound(audioPath("sound/respawn.wav"));
        emitSpawnSparkle(item.position);
        return;
    }
    case wire::ItemCollected: {
        const wire::ItemCollectedBody collected = wire::readItemCollected(reader);
        if (!reader.ok())
            return;
        const MatchAccess access;
        auto& items = access.state().items;
        const auto found = items.find(collected.id);
        // A collected item stays in the map with its flag set, so a later player event can still
        // find its position.
        if (found != items.end())
            found->second.collected = true;
        return;
    }
    case wire::ItemPlayerEvent: {
        const wire::PlayerEventBody body = wire::readPlayerEvent(reader);
        if (!reader.ok())
            return;
        PlayerEvent playerEvent;
        playerEvent.itemId = body.itemId;
        playerEvent.code = body.code;
        playerEvent.name = body.name;
        playerEvent.from = hundredths(body.ax, body.ay);
        playerEvent.to = hundredths(body.bx, body.by);
        // Player events lock the state only inside their handlers.
        applyPlayerEvent(playerEvent);
        return;
    }
    case wire::ItemMoved: {
        const wire::ItemMovedBody moved = wire::readItemMoved(reader);
        if (!reader.ok())
            return;
        const MatchAccess access;
        auto& items = access.state().items;
        const auto found = items.find(moved.id);
        if (found != items.end())
            found->second.position = hundredths(moved.x, moved.y);
        return;
    }
    default: return;
    }
}

void onRoundReset()
{
    // The return timer starts before the flag is raised, so localMarkerAge never judges the new
    // round's flag by the timer of the round before.
    resetMatch();
    returnTimer().start(9.0);
    markRoundStart(localMarker());
}

void applyMatchEvent(std::uint32_t kind, wire::Reader& reader)
{
    switch (kind) {
    case wire::EventRoundReset: onRoundReset(); return;
    case wire::EventHit: {
        const wire::MatchEventPoint hit = wire::readMatchEventPoint(reader);
        if (!reader.ok())
            return;
        if (const std::int32_t team = gearletTeam(hit.name))
            emitHitFlash(wholeUnits(hit.x, hit.y), team);
        // The empty check keeps a hit with no name from matching a guest, whose local name is also
        // empty.
        if (!hit.name.empty() && hit.name == localPlayerName())
            markLocalRespawn(localMarker(), monotonicNanoseconds() / 1'000'000);
        playSound(audioPath("sound/shatter_02.wav"));
        return;
    }
    case wire::EventItem: applyMatchEventItem(reader); return;
    case wire::EventSparks: {
        const wire::MatchEventPoint sparks = wire::readMatchEventPoint(reader);
        if (!reader.ok())
            return;
        // Only a player on a Gearlet team gets sparks.
        if (const std::int32_t team = gearletTeam(sparks.name))
            emitSparkBurst(wholeUnits(sparks.x, sparks.y), *teamColor(team));
        return;
    }
    // Unknown kinds leave their body unread.
    default: return; // nothing more is read
    }
}

} // namespace rz
