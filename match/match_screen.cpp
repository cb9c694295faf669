#include "match/match_screen.hpp"

#include "match/arena_renderer.hpp"
#include "match/arena_snapshot.hpp"
#include "match/auto_ready.hpp"
#include "match/match_guard.hpp"
#include "match/match_hud.hpp"
#include "match/results_screen.hpp"
#include "match/roster.hpp"
#include "match/start_screen.hpp"
#include "match/team_panels.hpp"
#include "resources/platform.hpp"

#include <mutex>

namespace rz {

namespace {

ArenaSnapshot& frameSnapshot()
{
    static ArenaSnapshot snapshot; // reused: its lists keep their storage from frame to frame
    return snapshot;
}

std::int64_t millisecondsNow()
{
    return monotonicNanoseconds() / 1'000'000;
}

std::int64_t screenMilliseconds()
{
    return (monotonicNanoseconds() - programStartNanoseconds()) / 1'000'000;
}

} // namespace

void drawMatchScreen(sf::RenderTarget& target, float width, float height, const std::string& localName)
{
    ArenaSnapshot& snapshot = frameSnapshot();
    takeArenaSnapshot(snapshot, localName);

    drawTeamPanels(target, snapshot, width, height);
    drawArena(target, snapshot, width, height, ArenaClock{millisecondsNow(), screenMilliseconds()});
    if (snapshot.gameMode == ClassicMode)
        drawClassicTimer(target, snapshot.remainingMilliseconds, width);
    else if (snapshot.gameMode == TreasuryGameMode)
        drawTreasuryColumn(target, snapshot.gemSlots, width, height);

    const std::int32_t returnLeft = returnTimer().remaining();
    if (startScreenShown(returnLeft)) {
        const std::int32_t localTeam =
            snapshot.localPlayer >= 0 ? snapshot.players[static_cast<std::size_t>(snapshot.localPlayer)].team : -1;
        drawStartScreen(target, returnLeft, localTeam, width, height);
    } else {
        resetStartReel();
    }
}

void drawResultsScreen(sf::RenderTarget& target, float width, float height, const std::string& localName)
{
    ArenaSnapshot& snapshot = frameSnapshot();
    takeArenaSnapshot(snapshot, localName);
    std::uint32_t winner = 0;
    {
        std::lock_guard<std::mutex> lock(matchMutex());
        winner = matchState().winner;
    }
    drawResults(target, snapshot, winner, width, height);
}

bool inGameReadyDue(const std::string& localName)
{
    static AutoReady state;
    std::optional<bool> localReady;
    std::uint32_t phase = 0;
    const FoundPlayer local = findPlayer(localName);
    {
        std::lock_guard<std::mutex> lock(matchMutex());
        if (local && !localName.empty())
            localReady = local->ready;
        phase = matchState().phase;
    }
    return autoReadyDue(state, phase, localReady, returnTimer(), millisecondsNow());
}

} // namespace rz
