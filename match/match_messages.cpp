#include "match/match_messages.hpp"

#include "match/emitters.hpp"
#include "match/match_phase.hpp"
#include "match/match_state.hpp"
#include "match/particle_store.hpp"
#include "match/roster.hpp"
#include "match/sound.hpp"
#include "resources/asset_store.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace rz {

namespace {

using Lock = std::lock_guard<std::mutex>;

sf::Vector2f wholeUnits(std::int16_t x, std::int16_t y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

sf::Vector2f hundredths(std::int32_t x, std::int32_t y)
{
    return {static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f};
}

// ---- MatchUpdate keys: each answers false when its body was cut short (and then applies nothing).

bool readGrid(wire::Reader& reader)
{
    const std::uint8_t width = reader.u8();
    const std::uint8_t height = reader.u8();
    const std::size_t cellCount = static_cast<std::size_t>(width) * height;
    if (!reader.canHold(cellCount, 1))
        return false;
    std::vector<std::uint32_t> cells(cellCount);
    for (std::uint32_t& cell : cells)
        cell = reader.u8();
    const std::uint8_t spawnCount = reader.u8();
    if (!reader.canHold(spawnCount, 4))
        return false;
    std::vector<sf::Vector2f> spawns;
    for (std::uint8_t index = 0; index < spawnCount; ++index) {
        const std::int16_t x = reader.i16();
        const std::int16_t y = reader.i16();
        spawns.push_back(wholeUnits(x, y));
    }
    if (!reader.ok())
        return false;
    Lock lock(matchMutex());
    MatchState& state = matchState();
    state.grid.resize(width, height);
    std::copy(cells.begin(), cells.end(), state.grid.cells.begin());
    state.spawnPoints = std::move(spawns);
    return true;
}

bool readMatchTime(wire::Reader& reader)
{
    const std::uint64_t milliseconds = reader.u64();
    if (!reader.ok())
        return false;
    // Whole seconds only; a time beyond the 32-bit millisecond duration saturates at its last whole second.
    constexpr std::uint64_t longest = std::numeric_limits<std::int32_t>::max() / 1000 * 1000;
    const std::uint64_t whole = std::min<std::uint64_t>(milliseconds / 1000 * 1000, longest);
    Lock lock(matchMutex());
    matchState().matchTimer.startMilliseconds(static_cast<std::int64_t>(whole));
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
        const FoundPlayer player = findPlayer(name);
        if (!player)
            continue;
        Lock lock(matchMutex());
        player->team = team;
    }
    return true;
}

// Answers the number of slots that changed, or -1 when cut short.
int readGemSlots(wire::Reader& reader)
{
    std::array<bool, GemSlotCount> slots{};
    for (bool& slot : slots)
        slot = reader.boolean();
    if (!reader.ok())
        return -1;
    Lock lock(matchMutex());
    MatchState& state = matchState();
    int changed = 0;
    for (std::size_t index = 0; index < GemSlotCount; ++index)
        if (state.gemSlots[index] != slots[index])
            ++changed;
    state.gemSlots = slots;
    return changed;
}

bool readPowerups(wire::Reader& reader)
{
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
    Lock lock(matchMutex());
    matchState().availablePowerups = std::move(powerups);
    return true;
}

struct IndexedPoint {
    std::uint8_t index;
    sf::Vector2f point;
};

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
    Lock lock(matchMutex());
    MatchState& state = matchState();
    for (const IndexedPoint& base : bases)
        if (base.index < TeamBaseCount) // only the five teams have a base
            state.teamBases[base.index] = base.point;
    return true;
}

bool readFlamePoints(wire::Reader& reader)
{
    std::vector<IndexedPoint> flames;
    std::uint8_t count = 0;
    if (!readIndexedPoints(reader, flames, count))
        return false;
    Lock lock(matchMutex());
    MatchState& state = matchState();
    state.flamePoints.resize(count);
    for (const IndexedPoint& flame : flames)
        if (flame.index < count)
            state.flamePoints[flame.index] = flame.point;
    return true;
}

template <typename Field>
bool readInto(wire::Reader& reader, Field MatchState::*field)
{
    Field value;
    if constexpr (std::is_same_v<Field, bool>)
        value = reader.boolean();
    else
        value = reader.u32();
    if (!reader.ok())
        return false;
    Lock lock(matchMutex());
    matchState().*field = value;
    return true;
}

// The phase is also published on its own for the threads that pick screens and gate sending by it.
bool readPhase(wire::Reader& reader)
{
    const std::uint32_t phase = reader.u32();
    if (!reader.ok())
        return false;
    Lock lock(matchMutex());
    matchState().phase = phase;
    matchPhase().store(static_cast<std::int32_t>(phase));
    return true;
}

// ---- Player events (MatchEvent kind 3, event 2).

struct PlayerEvent {
    std::uint16_t itemId = 0;
    std::uint16_t code = 0;
    std::string name;
    sf::Vector2f from;
    sf::Vector2f to;
};

constexpr std::uint16_t LastPowerupCode = 0xF000; // codes above it name a gem

// The team of a named player, if the roster knows the name.
bool teamOf(const std::string& name, std::int32_t& team)
{
    const FoundPlayer player = findPlayer(name);
    if (!player)
        return false;
    Lock lock(matchMutex());
    team = player->team;
    return true;
}

void teleportTrails(const PlayerEvent& event)
{
    std::int32_t team = -1;
    if (!teamOf(event.name, team))
        return;
    const sf::Color* colour = teamColor(team);
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    {
        Lock lock(matchMutex());
        const MatchState& state = matchState();
        if (state.items.find(event.itemId) == state.items.end())
            return;
        halfWidth = 10.0f * static_cast<float>(state.grid.width);
        halfHeight = 10.0f * static_cast<float>(state.grid.height);
    }
    if (!colour)
        return;
    emitTeleportTrail(event.from, event.to, *colour);
    // A landing point past an edge shows on the other side of the wrapping arena too.
    float shiftX = 0.0f;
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
    switch (event.code) {
    case 1:
        playSoundAt(audioPath("sound/invuln.wav"), 64);
        return;
    case 2:
        playSoundAt(audioPath("sound/boost.ogg"), 24);
        return;
    case 3:
        playSoundAt(audioPath("sound/get.wav"), 24);
        return;
    case 4: {
        std::int32_t team = -1;
        if (teamOf(event.name, team) && team == 0)
            playSoundAt(audioPath("sound/flame.wav"), 64);
        return;
    }
    case 5:
        teleportTrails(event);
        playSoundAt(audioPath("sound/teleport.wav"), 24);
        return;
    case 6:
        emitSteamPuff(event.from);
        playSoundAt(audioPath("sound/steam.wav"), 48);
        return;
    default:
        break;
    }
    if (event.code <= LastPowerupCode)
        return;
    sf::Vector2f position;
    sf::Color colour;
    {
        Lock lock(matchMutex());
        const MatchState& state = matchState();
        const auto found = state.items.find(event.itemId);
        if (found == state.items.end())
            return;
        position = found->second.position;
        colour = itemColor(found->second.type);
    }
    emitItemBurst(position, colour);
}

// A hit (kind 2) or sparks (kind 4) on a named Gearlet: the name and the place in whole units.
struct PlayerMark {
    std::string name;
    sf::Vector2f position;
};

bool readMark(wire::Reader& reader, PlayerMark& mark)
{
    mark.name = reader.string();
    const std::int16_t x = reader.i16();
    const std::int16_t y = reader.i16();
    mark.position = wholeUnits(x, y);
    return reader.ok();
}

// The Gearlet team of the named player, or 0 when it has none (unknown, the Fireball, unassigned, out of range).
std::int32_t gearletTeam(const std::string& name)
{
    std::int32_t team = -1;
    if (!teamOf(name, team) || team < 1 || team >= TeamCount)
        return 0;
    return team;
}

} // namespace

void applyMatchUpdate(wire::Reader& reader)
{
    std::uint32_t phaseBefore;
    {
        Lock lock(matchMutex());
        phaseBefore = matchState().phase;
    }
    int gemChanges = 0;
    bool whole = true;
    while (whole && !reader.atEnd()) {
        const std::int32_t key = reader.i32();
        if (!reader.ok())
            break;
        switch (key) {
        case 0: whole = readGrid(reader); break;
        case 1: whole = readInto(reader, &MatchState::lobbyFlag); break;
        case 2: whole = readMatchTime(reader); break;
        case 3: whole = readPhase(reader); break;
        case 4: whole = readTeams(reader); break;
        case 6: whole = readInto(reader, &MatchState::winner); break;
        case 7: whole = readInto(reader, &MatchState::gameMode); break;
        case 8: {
            const int changed = readGemSlots(reader);
            whole = changed >= 0;
            gemChanges += std::max(changed, 0);
            break;
        }
        case 9: whole = readInto(reader, &MatchState::queueType); break;
        case 10: whole = readPowerups(reader); break;
        case 256: whole = readTeamBases(reader); break;
        case 257: whole = readFlamePoints(reader); break;
        default: break; // no body: only the key's four bytes
        }
    }
    // A slot that empties sounds the same as one that fills; each change is one start of the gem voice.
    for (int change = 0; change < gemChanges; ++change)
        playSoundAt(audioPath("sound/gemget.wav"), 48);

    std::uint32_t phaseAfter;
    {
        Lock lock(matchMutex());
        phaseAfter = matchState().phase;
    }
    if (phaseAfter != phaseBefore)
        onMatchPhaseChange(phaseAfter);
}

void onMatchPhaseChange(std::uint32_t newPhase)
{
    clearParticles();
    stopMusic();
    if (newPhase == PhaseLobby)
        emitLobbyFlame();
    else if (newPhase == PhaseRunning)
        playMusic(audioPath(pickMatchTrack()), 12);
    else if (newPhase == PhaseResults)
        playMusic(audioPath("music/this_is_life.ogg"), 32);
}

void applyPlayerMove(wire::Reader& reader)
{
    const std::string name = reader.string();
    if (!reader.ok())
        return;
    const FoundPlayer player = findPlayer(name);
    if (!player)
        return;
    const std::uint64_t sequence = reader.u64();
    if (!reader.ok())
        return;
    {
        Lock lock(matchMutex());
        if (sequence < player->lastSequence)
            return; // stale: the rest is not read
    }
    const std::int32_t x = reader.i32();
    const std::int32_t y = reader.i32();
    const std::uint8_t radius = reader.u8();
    const std::uint8_t lives = reader.u8();
    const std::uint16_t effectCount = reader.u16();
    if (!reader.canHold(effectCount, 6))
        return;
    std::vector<std::pair<std::uint32_t, std::int32_t>> effects;
    effects.reserve(effectCount);
    for (std::uint16_t index = 0; index < effectCount; ++index) {
        const std::uint16_t key = reader.u16();
        const std::uint32_t value = reader.u32();
        effects.emplace_back(key, static_cast<std::int32_t>(value));
    }
    const bool docked = reader.boolean();
    const std::uint8_t dockProgress = reader.u8();
    if (!reader.ok())
        return;

    Lock lock(matchMutex());
    if (sequence < player->lastSequence)
        return;
    player->lastSequence = sequence;
    player->position = hundredths(x, y);
    player->radius = radius;
    player->lives = lives;
    for (const auto& [key, value] : effects)
        player->effects[key] = value;
    player->docked = docked;
    player->dockProgress = dockProgress;
}

void applyMatchEventItem(wire::Reader& reader)
{
    const std::uint32_t event = reader.u32();
    if (!reader.ok())
        return;
    switch (event) {
    case 0: { // item created
        const std::uint16_t id = reader.u16();
        const std::uint16_t type = reader.u16();
        const std::int16_t x = reader.i16();
        const std::int16_t y = reader.i16();
        if (!reader.ok())
            return;
        Item item;
        item.id = id;
        item.type = type;
        item.position = wholeUnits(x, y);
        if (type != 0)
            item.sprite = &getTexture(itemTextureName(type));
        {
            Lock lock(matchMutex());
            matchState().items[id] = item;
        }
        playSound(audioPath("sound/respawn.wav"));
        emitSpawnSparkle(item.position);
        return;
    }
    case 1: { // item collected
        const std::uint16_t id = reader.u16();
        if (!reader.ok())
            return;
        Lock lock(matchMutex());
        auto& items = matchState().items;
        const auto found = items.find(id);
        if (found != items.end())
            found->second.collected = true;
        return;
    }
    case 2: { // player event
        PlayerEvent playerEvent;
        playerEvent.itemId = reader.u16();
        playerEvent.code = reader.u16();
        playerEvent.name = reader.string();
        const std::int16_t ax = reader.i16();
        const std::int16_t ay = reader.i16();
        const std::int16_t bx = reader.i16();
        const std::int16_t by = reader.i16();
        if (!reader.ok())
            return;
        playerEvent.from = hundredths(ax, ay);
        playerEvent.to = hundredths(bx, by);
        applyPlayerEvent(playerEvent);
        return;
    }
    case 3: { // item moved
        const std::uint16_t id = reader.u16();
        const std::int16_t x = reader.i16();
        const std::int16_t y = reader.i16();
        if (!reader.ok())
            return;
        Lock lock(matchMutex());
        auto& items = matchState().items;
        const auto found = items.find(id);
        if (found != items.end())
            found->second.position = hundredths(x, y);
        return;
    }
    default:
        return;
    }
}

void onRoundReset()
{
    resetMatch();
    returnTimer().start(9.0);
}

void applyMatchEvent(wire::Reader& reader)
{
    const std::uint32_t kind = reader.u32();
    if (!reader.ok())
        return;
    switch (kind) {
    case 1:
        onRoundReset();
        return;
    case 2: {
        PlayerMark hit;
        if (!readMark(reader, hit))
            return;
        if (const std::int32_t team = gearletTeam(hit.name))
            emitHitFlash(hit.position, team);
        playSound(audioPath("sound/shatter_02.wav"));
        return;
    }
    case 3:
        applyMatchEventItem(reader);
        return;
    case 4: {
        PlayerMark sparks;
        if (!readMark(reader, sparks))
            return;
        if (const std::int32_t team = gearletTeam(sparks.name))
            emitSparkBurst(sparks.position, *teamColor(team));
        return;
    }
    default:
        return; // nothing more is read
    }
}

} // namespace rz
