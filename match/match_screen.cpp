/*
 * Splits each match and results frame into an update step and a draw step that share one static
 * MatchFrame, touched only by the frame loop. The update must run before its draw in the same
 * frame, because the draw reads only the snapshot, clock values and return-timer reading the
 * update stored there. The two screens reuse the same MatchFrame, so whichever update ran last
 * decides what the next draw shows. inGameReadyDue reads the local player's ready flag and the
 * phase under one MatchAccess, then decides outside it whether Ready is due.
 */
#include "match/match_screen.hpp"

#include "match/arena_renderer.hpp"
#include "match/arena_snapshot.hpp"
#include "match/auto_ready.hpp"
#include "match/local_marker.hpp"
#include "match/match_group.hpp"
#include "match/match_hud.hpp"
#include "match/results_screen.hpp"
#include "match/roster.hpp"
#include "match/sprite_batch.hpp"
#include "match/start_screen.hpp"
#include "match/team_panels.hpp"
#include "resources/platform.hpp"

#include <mutex>

namespace rz {

namespace {

// What the update step of a frame leaves for its draw step. Frame loop only.
struct MatchFrame {
    ArenaSnapshot snapshot; // reused: its lists keep their storage from frame to frame
    std::int64_t now = 0;
    std::int64_t markerAge = -1;
    std::int32_t returnLeft = 0;
    std::uint32_t winner = 0;
};

MatchFrame& matchFrame()
{
    static MatchFrame frame;
    return frame;
}

std::int64_t millisecondsNow()
{
    // Monotonic nanoseconds cut to whole milliseconds, used as the frame's clock for effects,
    // timers and auto-ready.
    return monotonicNanoseconds() / 1'000'000;
}

std::int64_t screenMilliseconds()
{
    // Milliseconds since the program started; for example 2,500,000,000 ns after start gives 2500.
    return (monotonicNanoseconds() - programStartNanoseconds()) / 1'000'000;
}

// The match screens have no top bar: the backdrop's grey carries on above its top edge instead.
void fillTopStrip(sf::RenderTarget& target, float width)
{
    constexpr float strip = 50.0f;
    const sf::Color left(130, 130, 130), right(108, 108, 108);
    SpriteBatch batch(target);
    // A null texture draws the two triangles untextured: a 50-unit-tall rectangle across the whole
    // width, grey 130 at the left shading to 108 at the right.
    batch.triangles(nullptr,
                    {sf::Vertex({0.0f, 0.0f}, left), sf::Vertex({width, 0.0f}, right),
                     sf::Vertex({width, strip}, right), sf::Vertex({0.0f, 0.0f}, left),
                     sf::Vertex({width, strip}, right), sf::Vertex({0.0f, strip}, left)});
}

} // namespace

void updateMatchScreen(const std::string& localName)
{
    MatchFrame& frame = matchFrame();
    // The snapshot is refilled in place each frame, so the draw step works from a copy.
    takeArenaSnapshot(frame.snapshot, localName);
    frame.now = millisecondsNow();
    frame.markerAge = localMarkerAge(
        localMarker(), [] { return startScreenShown(returnTimer().remaining()); }, frame.now);
    // Effects are started from the same snapshot and clock value the draw will use.
    emitArenaEffects(frame.snapshot, frame.now);
    if (frame.snapshot.gameMode == wire::GameModeClassic)
        tickClassicTimer(frame.snapshot.remainingMilliseconds);
    // Read after the classic timer ticks and stored, so this update and the following draw agree
    // on whether the start screen shows.
    frame.returnLeft = returnTimer().remaining();
    if (startScreenShown(frame.returnLeft))
        advanceStartReel(frame.returnLeft);
    else
        resetStartReel();
}

void drawMatchScreen(sf::RenderTarget& target, float width, float height)
{
    const MatchFrame& frame = matchFrame();
    const ArenaSnapshot& snapshot = frame.snapshot;
    fillTopStrip(target, width);
    drawTeamPanels(target, snapshot, width, height);
    drawArena(target, snapshot, width, height, ArenaClock{frame.now, screenMilliseconds(), frame.markerAge});
    if (snapshot.gameMode == wire::GameModeClassic)
        drawClassicTimer(target, snapshot.remainingMilliseconds, width);
    else if (snapshot.gameMode == wire::GameModeTreasury)
        drawTreasuryColumn(target, snapshot.gemSlots, width, height);

    if (startScreenShown(frame.returnLeft)) {
        // A localPlayer below 0 means the roster has no local player; the start screen then gets
        // team -1.
        const std::int32_t localTeam =
            snapshot.localPlayer >= 0 ? snapshot.players[static_cast<std::size_t>(snapshot.localPlayer)].team : -1;
        drawStartScreen(target, localTeam, width, height);
    }
}

void updateResultsScreen(const std::string& localName, float width, float height)
{
    MatchFrame& frame = matchFrame();
    takeArenaSnapshot(frame.snapshot, localName);
    {
        // The MatchAccess lives only in this block, so it is released before advanceResults runs.
        const MatchAccess access;
        frame.winner = access.state().winner;
    }
    advanceResults(frame.winner, frame.snapshot.remainingMilliseconds, width, height);
}

void drawResultsScreen(sf::RenderTarget& target, float width, float height)
{
    const MatchFrame& frame = matchFrame();
    fillTopStrip(target, width);
    drawResults(target, frame.snapshot, frame.winner, width, height);
}

bool inGameReadyDue(AutoReady& state, const std::string& localName)
{
    std::optional<bool> localReady;
    wire::MatchPhase phase = wire::MatchPhase::None;
    // The player is looked up before the MatchAccess is taken.
    const FoundPlayer local = findPlayer(localName);
    {
        const MatchAccess access;
        // With no matching player, or an empty name, localReady stays empty rather than false.
        if (local && !localName.empty())
            localReady = local->ready;
        phase = access.state().phase;
    }
    return autoReadyDue(state, phase, localReady, returnTimer(), millisecondsNow());
}

} // namespace rz
