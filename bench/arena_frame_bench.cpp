// A busy match frame at 1920 x 1080: a 32 x 32 floor, 5 players, 2 flame points, 20 items and 2 000 particles
// from the real emitters. Each measurement runs beside a naive baseline in the same process, and the ratios are
// printed at the end:
//   draw calls per frame   the batched screen against one sprite per floor cell and per particle
//   frame time             both drawn into a 1920 x 1080 render texture and finished (glFinish)
//   geometry CPU time      building the frame's vertices (floor, particles) without the driver
//   dispatcher throughput  a recorded stream of server PlayerMove datagrams through the real dispatcher, against
//                          decoding each through an sf::Packet copy
// Needs a display (xvfb-run) and the asset tree: run it from the build directory.
#include "match/arena_geometry.hpp"
#include "match/arena_renderer.hpp"
#include "match/arena_snapshot.hpp"
#include "match/emitters.hpp"
#include "match/match_group.hpp"
#include "match/match_hud.hpp"
#include "match/particle_atlas.hpp"
#include "match/particle_geometry.hpp"
#include "match/particle_store.hpp"
#include "match/random_source.hpp"
#include "match/roster.hpp"
#include "match/sprite_batch.hpp"
#include "match/team_panels.hpp"
#include "net/dispatch.hpp"
#include "net/lobby_state.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Network/Packet.hpp>
#include <SFML/OpenGL.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr float Width = 1920.0f;
constexpr float Height = 1080.0f;
constexpr std::size_t ParticleCount = 2000;
// The lobby id written into every recorded datagram and set as the active lobby before dispatching
// them.
constexpr const char* Lobby = "bench";
// Player i gets name Names[i] and team i; the recorded datagrams address players by these same
// names.
const char* const Names[] = {"ember", "amber", "cobalt", "scarlet", "fern"};

// The fixed particle layer both frame benchmarks start from, captured once by buildScene.
std::vector<rz::Particle>& sceneParticles()
{
    static std::vector<rz::Particle> particles;
    return particles;
}

// The match state, the roster and a layer of particles as a running match leaves them.
void buildScene()
{
    // Every benchmark calls buildScene, but only the first call builds; later ones reuse the
    // published roster, match state and particles.
    static bool built = false;
    if (built)
        return;
    built = true;
    rz::initializeMetis();
    rz::initializeAssets();
    // A fixed seed, so the emitters below give the same particle mix on every run and the runs
    // compare.
    rz::reseedRandom(7);
    auto roster = std::make_shared<rz::PlayerList>();
    for (int i = 0; i < 5; ++i) {
        rz::Player player;
        player.name = Names[i];
        auto user = std::make_shared<rz::User>();
        user->username = Names[i];
        user->id = 100 + i;
        player.user = user;
        player.team = i;
        player.lives = 3;
        // Player 0 is larger. Positions step by (90, 50): player 0 at (-200, -120), player 4 at
        // (160, 80).
        player.radius = i == 0 ? 10 : 8;
        player.position = {-200.0f + 90.0f * static_cast<float>(i), -120.0f + 50.0f * static_cast<float>(i)};
        roster->add(player);
    }
    (*roster)[1].effects[rz::wire::EffectInvulnerable] = 1;
    (*roster)[2].effects[rz::wire::EffectShield] = 1;
    (*roster)[3].effects[rz::wire::EffectBoost] = 1;
    (*roster)[4].docked = true;
    (*roster)[4].dockProgress = 70;
    // Published only after the effects and dock state are set on the shared list, so readers see
    // the complete roster.
    rz::publishRoster(roster);

    {
        // The match state is written only while this access object lives, and the braces end it
        // before the particles are made.
        const rz::MatchAccess access;
        rz::MatchState& match = access.state();
        match.phase = rz::wire::MatchPhase::Running;
        match.gameMode = 512;
        match.grid.resize(32, 32);
        // Every seventh cell is written, and every third of those is set to 1: of the 1 024 cells,
        // 147 are touched and 49 become 1.
        for (std::size_t i = 0; i < match.grid.cells.size(); i += 7)
            match.grid.cells[i] = (i / 7) % 3 == 0 ? 1 : 0;
        // A centre base and four at ±240, one for each of the five teams.
        match.teamBases = {sf::Vector2f(0, 0), {-240, -240}, {240, -240}, {240, 240}, {-240, 240}};
        match.flamePoints = {{-160, 160}, {160, -160}};
        for (std::uint32_t id = 1; id <= 20; ++id) {
            rz::Item item;
            item.id = id;
            // Ids 1 to 10 become the ten gem types from FirstGemType upward; ids 11 to 20 become
            // types 1 to 10.
            item.type = id <= 10 ? static_cast<std::int32_t>(rz::wire::FirstGemType + id - 1)
                                 : static_cast<std::int32_t>(id - 10);
            // x runs from -270 to 300 in steps of 30; y varies with id % 7, from 150 down to 66.
            item.position = {-300.0f + 30.0f * static_cast<float>(id), 150.0f - 14.0f * static_cast<float>(id % 7)};
            item.sprite = &rz::getTexture(rz::itemTextureName(item.type));
            match.items[id] = item;
        }
        match.matchTimer.start(180.0);
    }

    // Particles as the emitters make them: flames every frame, now and then a burst, a trail or a spark shower.
    rz::clearParticles();
    // Emits until the effect layer holds at least ParticleCount; the frame counter only schedules
    // the occasional emitters.
    for (int frame = 0; rz::particleLayer(rz::EffectLayer).size() < ParticleCount; ++frame) {
        rz::emitFireballFlame({-200.0f, -120.0f}, 255);
        rz::emitFlamePointFlame({-160.0f, 160.0f});
        rz::emitFlamePointFlame({160.0f, -160.0f});
        // frame % 10 cycles the burst colour through the ten gem colours.
        if (frame % 9 == 0)
            rz::emitItemBurst({60.0f, 40.0f}, rz::itemColor(rz::wire::FirstGemType + frame % 10));
        if (frame % 13 == 0)
            rz::emitTeleportTrail({-100.0f, 0.0f}, {100.0f, 60.0f}, rz::teamColors[2]);
        if (frame % 5 == 0)
            rz::emitSparkBurst({0.0f, 100.0f}, rz::teamColors[3]);
        // Aged now and then only: at one update per emission the flames reach a steady few hundred.
        if (frame % 4 == 0)
            rz::updateParticles();
    }
    // One frame emits several particles, so the count usually overshoots; the copy is cut back to
    // exactly 2 000.
    sceneParticles() = rz::particleLayer(rz::EffectLayer);
    sceneParticles().resize(ParticleCount);
}

// Puts the 2 000 scene particles back (a drawn frame adds its own flames).
void restoreParticles()
{
    // The layers are shared state, so the layer is replaced under the store's own mutex.
    rz::ParticleStore& store = rz::particleStore();
    std::lock_guard<std::mutex> lock(store.guard);
    store.layers[rz::EffectLayer] = sceneParticles();
}

sf::RenderTexture& canvas()
{
    // Made once on first use and shared by both frame benchmarks, so they draw into the same 1920
    // x 1080 surface.
    static std::unique_ptr<sf::RenderTexture> texture = [] {
        auto made = std::make_unique<sf::RenderTexture>();
        made->create(static_cast<unsigned>(Width), static_cast<unsigned>(Height));
        return made;
    }();
    return *texture;
}

// ---- The batched screen, as the client draws it.
std::size_t drawBatchedFrame(sf::RenderTarget& target, rz::ArenaSnapshot& snapshot)
{
    // The match drawing code adds its draw calls to this counter; it is zeroed first so the return
    // is this frame's count alone.
    rz::matchDrawCalls() = 0;
    rz::takeArenaSnapshot(snapshot, Names[1]);
    // Adds particles on top of the restored layer, which is why each iteration restores the layer
    // first.
    rz::emitArenaEffects(snapshot, 2);
    rz::drawTeamPanels(target, snapshot, Width, Height);
    rz::drawArena(target, snapshot, Width, Height, rz::ArenaClock{2, 1000});
    rz::drawClassicTimer(target, snapshot.remainingMilliseconds, Width);
    return rz::matchDrawCalls();
}

// ---- The naive screen: every floor cell, item part and particle is its own sprite and its own draw call.
struct NaiveCounter {
    std::size_t calls = 0;
    // Forwards to the target and counts, so every naive draw is tallied.
    void draw(sf::RenderTarget& target, const sf::Drawable& drawable, const sf::RenderStates& states = {})
    {
        target.draw(drawable, states);
        ++calls;
    }
};

std::size_t drawNaiveFrame(sf::RenderTarget& target, rz::ArenaSnapshot& snapshot)
{
    // Counts only the draws made here; the shared panels and timer report through matchDrawCalls,
    // and both are added at the end.
    NaiveCounter counter;
    rz::matchDrawCalls() = 0;
    rz::takeArenaSnapshot(snapshot, Names[1]);
    rz::drawTeamPanels(target, snapshot, Width, Height); // the same panels in both
    // The arena square is drawn in screen units before the world view is switched in for cells,
    // players, items and particles.
    const rz::ArenaFrame frame = rz::arenaFrame(Width, Height);
    const sf::View saved = target.getView();
    sf::RectangleShape square({frame.side, frame.side});
    square.setPosition(frame.x, frame.y);
    square.setFillColor(sf::Color(32, 32, 32));
    square.setOutlineThickness(2.0f);
    counter.draw(target, square);
    target.setView(rz::worldView(snapshot.grid, frame, Width, Height));

    const sf::Texture& tile = rz::getTexture("stonetile");
    sf::Sprite cell(tile);
    // Each cell is 20 units; 32 x 20 = 640, and the -320 offset centres the floor: cell (0, 0) at
    // (-320, -320), cell (31, 31) at (300, 300).
    cell.setScale(20.0f / static_cast<float>(tile.getSize().x), 20.0f / static_cast<float>(tile.getSize().y));
    for (std::uint32_t j = 0; j < snapshot.grid.height; ++j)
        for (std::uint32_t i = 0; i < snapshot.grid.width; ++i) {
            cell.setPosition(20.0f * static_cast<float>(i) - 320.0f, 20.0f * static_cast<float>(j) - 320.0f);
            // Non-zero cells are tinted red and the rest keep the tile's own colours, one draw
            // call per cell whatever its value.
            cell.setColor(snapshot.grid.cells[j * snapshot.grid.width + i] ? sf::Color(180, 0, 0) : sf::Color::White);
            counter.draw(target, cell);
        }
    for (const rz::PlayerView& player : snapshot.players) {
        // The fifth player, docked in buildScene, is skipped here along with any player that is
        // not a gearlet.
        if (!player.isGearlet() || player.docked)
            continue;
        sf::CircleShape disc(static_cast<float>(player.radius), 30);
        disc.setOrigin(static_cast<float>(player.radius), static_cast<float>(player.radius));
        disc.setTexture(&rz::getTexture("character/" + std::to_string(player.team)));
        // Each wrapped copy of a player is drawn separately, so a player near the edge costs more
        // than one call.
        for (std::size_t c = 0; c < rz::wrapCopies(player.position, disc.getRadius(), snapshot.grid).count; ++c) {
            disc.setPosition(rz::wrapCopies(player.position, disc.getRadius(), snapshot.grid).positions[c]);
            counter.draw(target, disc);
        }
    }
    for (const rz::Item& item : snapshot.items) {
        sf::Sprite back(rz::getTexture(item.type < rz::wire::FirstGemType ? "particle/bubble" : "particle/flare_0"));
        // The scale factors size the sprites as if the textures were 64 pixels square: a 14-unit
        // back and a 10-unit picture, each centred on the item by its half-size offset.
        back.setScale(14.0f / 64.0f, 14.0f / 64.0f);
        back.setPosition(item.position - sf::Vector2f(7.0f, 7.0f));
        counter.draw(target, back);
        if (item.sprite) {
            sf::Sprite picture(*item.sprite);
            picture.setScale(10.0f / 64.0f, 10.0f / 64.0f);
            picture.setPosition(item.position - sf::Vector2f(5.0f, 5.0f));
            counter.draw(target, picture);
        }
    }
    for (const rz::Particle& particle : sceneParticles()) {
        sf::Sprite sprite(*particle.texture);
        const sf::Vector2u size = particle.texture->getSize();
        // Animated particles show only their first frame, at (0, 0) of the texture.
        if (particle.animated && particle.frameWidth > 0)
            sprite.setTextureRect(
                sf::IntRect(0, 0, static_cast<int>(particle.frameWidth), static_cast<int>(particle.frameHeight)));
        const sf::IntRect rect = sprite.getTextureRect();
        // The origin is set at the rect's centre (integer halves), so rotation and scale act about
        // the particle's position.
        sprite.setOrigin(static_cast<float>(rect.width / 2), static_cast<float>(rect.height / 2));
        (void)size;
        sprite.setPosition(particle.position);
        sprite.setRotation(static_cast<float>(particle.rotation));
        sprite.setScale(particle.scale);
        sprite.setColor(sf::Color(static_cast<sf::Uint8>(particle.color.r), static_cast<sf::Uint8>(particle.color.g),
                                  static_cast<sf::Uint8>(particle.color.b), rz::particleAlpha(particle)));
        // Each particle is drawn with its own blend mode, one call each, so 2 000 particles add 2
        // 000 calls.
        counter.draw(target, sprite, sf::RenderStates(particle.blend));
    }
    // The saved view is restored before the timer, so the timer is drawn in screen units as in the
    // batched frame.
    target.setView(saved);
    rz::drawClassicTimer(target, snapshot.remainingMilliseconds, Width);
    // Both naive and shared draws are summed, so the ratio in main compares whole frames.
    return counter.calls + rz::matchDrawCalls();
}

// Filled by the frame benchmarks with the last iteration's call count and read by main once all
// runs are done.
std::map<std::string, double> counters;

void BM_FrameBatched(benchmark::State& state)
{
    buildScene();
    rz::ArenaSnapshot snapshot;
    sf::RenderTexture& target = canvas();
    std::size_t calls = 0;
    // Resets the layer to the 2 000 scene particles so the warm-up frame and every timed frame
    // start from the same layer instead of a growing one.
    restoreParticles();
    drawBatchedFrame(target, snapshot); // first use: textures, fonts, atlas
    for (auto _ : state) {
        restoreParticles();
        target.clear();
        calls = drawBatchedFrame(target, snapshot); // the particle runs included
        target.display();
        // glFinish waits until the GPU has finished the frame, so the real-time measurement covers
        // rendering and not only command submission.
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    counters["batched_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_FrameBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameNaive(benchmark::State& state)
{
    buildScene();
    rz::ArenaSnapshot snapshot;
    sf::RenderTexture& target = canvas();
    std::size_t calls = 0;
    // The naive frame reads sceneParticles directly and never touches the store, so it needs no
    // restore.
    drawNaiveFrame(target, snapshot); // first use
    for (auto _ : state) {
        target.clear();
        calls = drawNaiveFrame(target, snapshot);
        target.display();
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    counters["naive_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_FrameNaive)->Unit(benchmark::kMillisecond)->UseRealTime();

// The vertices of a frame without drawing them: the floor rebuilt from scratch and the 2 000 particles.
void BM_GeometryBatched(benchmark::State& state)
{
    buildScene();
    rz::ArenaGrid grid;
    {
        const rz::MatchAccess access;
        grid = access.state().grid;
    }
    std::vector<rz::Particle> particles = sceneParticles();
    rz::ParticleGeometry geometry;
    const rz::ParticleAtlas& atlas = rz::particleAtlas();
    for (auto _ : state) {
        // Declared inside the loop, so each iteration builds the floor with nothing carried over
        // from the previous one.
        rz::FloorGeometry floor;
        rz::updateFloorGeometry(floor, grid, {64, 64});
        rz::buildParticleGeometry(particles, geometry);
        // DoNotOptimize on the results keeps the compiler from discarding the work being timed.
        benchmark::DoNotOptimize(rz::mergeIntoAtlasRuns(geometry, atlas.places, &atlas.texture).size());
        benchmark::DoNotOptimize(floor.plain.data());
        benchmark::DoNotOptimize(geometry.vertices.data());
    }
    // Only particles are counted as items, in both geometry benchmarks, so their items-per-second
    // compare directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ParticleCount));
}
BENCHMARK(BM_GeometryBatched)->Unit(benchmark::kMicrosecond);

// The same vertices as sprites would make them: one configured sf::Sprite per cell and per particle.
void BM_GeometryNaive(benchmark::State& state)
{
    buildScene();
    const std::vector<rz::Particle> particles = sceneParticles();
    const sf::Texture& tile = rz::getTexture("stonetile");
    std::vector<sf::Vertex> corners;
    // Four corners for each of the 1 024 cells and each particle, reserved once so the timed loop
    // never reallocates.
    corners.reserve(4 * (1024 + ParticleCount));
    for (auto _ : state) {
        corners.clear();
        auto addSprite = [&](const sf::Sprite& sprite) {
            const sf::Transform& transform = sprite.getTransform();
            const sf::FloatRect bounds = sprite.getLocalBounds();
            corners.emplace_back(transform.transformPoint(0.0f, 0.0f), sprite.getColor());
            corners.emplace_back(transform.transformPoint(bounds.width, 0.0f), sprite.getColor());
            corners.emplace_back(transform.transformPoint(bounds.width, bounds.height), sprite.getColor());
            corners.emplace_back(transform.transformPoint(0.0f, bounds.height), sprite.getColor());
        };
        // Same layout as the naive frame: cell % 32 is the column and cell / 32 the row.
        for (int cell = 0; cell < 1024; ++cell) {
            sf::Sprite sprite(tile);
            sprite.setScale(20.0f / 64.0f, 20.0f / 64.0f);
            sprite.setPosition(20.0f * static_cast<float>(cell % 32) - 320.0f,
                               20.0f * static_cast<float>(cell / 32) - 320.0f);
            addSprite(sprite);
        }
        for (const rz::Particle& particle : particles) {
            sf::Sprite sprite(*particle.texture);
            const sf::IntRect rect = sprite.getTextureRect();
            sprite.setOrigin(static_cast<float>(rect.width / 2), static_cast<float>(rect.height / 2));
            sprite.setPosition(particle.position);
            sprite.setRotation(static_cast<float>(particle.rotation));
            sprite.setScale(particle.scale);
            // White with only the particle's alpha, unlike the naive frame, which also copies the
            // particle's RGB.
            sprite.setColor(sf::Color(255, 255, 255, rz::particleAlpha(particle)));
            addSprite(sprite);
        }
        benchmark::DoNotOptimize(corners.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ParticleCount));
}
BENCHMARK(BM_GeometryNaive)->Unit(benchmark::kMicrosecond);

// A recorded second of the server's player states: 60 ticks x 5 players, repeated to 6 000 datagrams.
std::vector<std::vector<std::uint8_t>> recordedMoves()
{
    // Each datagram is kept as its own byte vector, so the loop decodes it exactly as received.
    std::vector<std::vector<std::uint8_t>> datagrams;
    // 1 200 ticks for five names give 6 000 datagrams, and each tick is a new, higher sequence.
    for (std::uint64_t tick = 1; tick <= 1200; ++tick)
        for (int p = 0; p < 5; ++p) {
            rz::wire::Writer writer = rz::wire::message(rz::wire::PlayerMove);
            rz::wire::PlayerMoveState state;
            state.sequence = tick;
            // x moves 10 per tick within -30000..29990: tick 1 gives -29990, which the naive
            // decode below scales to -299.9.
            state.x = static_cast<std::int32_t>(tick * 10 % 60000) - 30000;
            state.y = p * 1000;
            state.radius = 8;
            state.lives = 3;
            // Only entry 2 changes, alternating 1 and 0 with the tick's parity; the other three
            // stay 0.
            state.effects = {{1, 0}, {2, tick % 2 == 0 ? 1u : 0u}, {3, 0}, {7, 0}};
            rz::wire::writePlayerMove(writer, {Lobby, Names[p]}, state);
            datagrams.push_back(writer.bytes());
        }
    return datagrams;
}

void BM_DispatchPlayerMoves(benchmark::State& state)
{
    buildScene();
    // Set before decoding, so the datagrams carry the active lobby's id.
    rz::lobbyState().activeLobbyId.set(Lobby);
    const auto datagrams = recordedMoves();
    for (auto _ : state) {
        // A fresh start of sequences each pass, or every later pass would be dropped as stale.
        for (rz::Player& player : *rz::currentRoster())
            player.lastSequence = 0;
        for (const auto& datagram : datagrams) {
            rz::wire::Reader reader(datagram);
            // The first u32 is taken as the opcode, and the reader is handed on already positioned
            // past it.
            rz::dispatch(reader.u32(), reader);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(datagrams.size()));
}
BENCHMARK(BM_DispatchPlayerMoves)->Unit(benchmark::kMillisecond);

// The naive way: each datagram copied into an sf::Packet and read field by field, strings copied out, the
// player looked up and written under the guard.
void BM_DispatchPlayerMovesNaive(benchmark::State& state)
{
    buildScene();
    const auto datagrams = recordedMoves();
    for (auto _ : state) {
        for (rz::Player& player : *rz::currentRoster())
            player.lastSequence = 0;
        for (const auto& datagram : datagrams) {
            sf::Packet packet;
            packet.append(datagram.data(), datagram.size());
            // Fields are read in the order this decode expects them: opcode, lobby length and
            // bytes, name length and bytes, then the state.
            sf::Uint32 opcode = 0, lobbyLength = 0, nameLength = 0;
            packet >> opcode >> lobbyLength;
            std::string lobby(lobbyLength, '\0');
            for (auto& c : lobby) {
                sf::Int8 byte;
                packet >> byte;
                c = static_cast<char>(byte);
            }
            packet >> nameLength;
            std::string name(nameLength, '\0');
            for (auto& c : name) {
                sf::Int8 byte;
                packet >> byte;
                c = static_cast<char>(byte);
            }
            sf::Uint64 sequence = 0;
            sf::Int32 x = 0, y = 0;
            sf::Uint8 radius = 0, lives = 0, docked = 0, progress = 0;
            sf::Uint16 count = 0;
            // docked and progress come after the effect list, so the list has to be read through
            // first.
            packet >> sequence >> x >> y >> radius >> lives >> count;
            std::map<std::uint32_t, std::int32_t> effects;
            for (sf::Uint16 i = 0; i < count; ++i) {
                sf::Uint16 key = 0;
                sf::Uint32 value = 0;
                packet >> key >> value;
                effects[key] = static_cast<std::int32_t>(value);
            }
            packet >> docked >> progress;
            // The lobby is checked only after the full decode, so every datagram pays for the
            // whole read.
            if (lobby != rz::lobbyState().activeLobbyId.get())
                continue;
            rz::FoundPlayer found = rz::findPlayer(name);
            // The guard is held from the lookup through the writes below.
            const rz::MatchAccess access;
            // An equal sequence is still applied and only an older one is dropped; the per-pass
            // reset above keeps later passes from being dropped.
            if (!found || sequence < found->lastSequence)
                continue;
            found->lastSequence = sequence;
            // Fixed-point hundredths: x = -29990 becomes -299.9 units.
            found->position = {static_cast<float>(x) * 0.01f, static_cast<float>(y) * 0.01f};
            for (const auto& [key, value] : effects)
                found->effects[key] = value;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(datagrams.size()));
}
BENCHMARK(BM_DispatchPlayerMovesNaive)->Unit(benchmark::kMillisecond);

// Keeps the normal console output and also records each run's numbers by name for the ratios main
// prints afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0) {
                // Adjusted times are in each benchmark's own unit: milliseconds for frames and
                // dispatch, microseconds for geometry. Each ratio pairs benchmarks that share a
                // unit.
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpuSeconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
                // Present only for benchmarks that called SetItemsProcessed, here the geometry and
                // dispatch ones.
                const auto items = run.counters.find("items_per_second");
                if (items != run.counters.end())
                    rates[run.benchmark_name()] = items->second;
            }
    }
    std::map<std::string, double> seconds; // in each benchmark's own time unit
    std::map<std::string, double> cpuSeconds;
    std::map<std::string, double> rates;
};

double ratio(const std::map<std::string, double>& values, const std::string& top, const std::string& bottom)
{
    const auto a = values.find(top);
    const auto b = values.find(bottom);
    // A missing name or a zero denominator gives NaN, printed as nan, instead of a division.
    if (a == values.end() || b == values.end() || b->second == 0.0)
        return std::nan("");
    return a->second / b->second;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << "\nRatios (batched against naive, same run):\n";
    // Printed only when both frame benchmarks ran; a filter on the command line can leave either
    // out.
    if (counters.count("batched_calls") && counters.count("naive_calls"))
        std::cout << "  draw calls per frame: " << counters["batched_calls"] << " / " << counters["naive_calls"]
                  << " = " << counters["batched_calls"] / counters["naive_calls"] << "  (aim <= 0.05)\n";
    // UseRealTime adds "/real_time" to the run name, so the frame runs are looked up under that
    // suffix.
    std::cout << "  frame time:           "
              << ratio(reporter.seconds, "BM_FrameBatched/real_time", "BM_FrameNaive/real_time") << "  (aim <= 0.75)\n";
    std::cout << "  geometry CPU time:    " << ratio(reporter.cpuSeconds, "BM_GeometryBatched", "BM_GeometryNaive")
              << "  (batched: " << reporter.cpuSeconds["BM_GeometryBatched"] << " us CPU per frame, aim < 1000)\n";
    // operator[] yields 0 for a dispatch run that was filtered out, so the rate then prints as 0.
    std::cout << "  dispatcher:           " << reporter.rates["BM_DispatchPlayerMoves"] / 1e6 << " M messages/s, "
              << ratio(reporter.rates, "BM_DispatchPlayerMoves", "BM_DispatchPlayerMovesNaive")
              << " x the naive decode  (aim >= 1 M/s)\n";
    benchmark::Shutdown();
    return 0;
}
