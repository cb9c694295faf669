/*
 * Decides whether the control thread may send input: currentSendConditions copies roster,
 * connection, lobby and match values into one SendConditions, and sendingAllowed judges that copy
 * without touching shared state.
 */
#include "net/move_sending.hpp"

#include "match/local_player.hpp"
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"

#include <mutex>

namespace rz {

bool sendingAllowed(const SendConditions& conditions)
{
    if (!conditions.localPlayerFound || !conditions.ready || conditions.docked)
        return false;
    if (!conditions.identified || conditions.clientState == ClientState::MainMenu || !conditions.activeLobbySet)
        return false;
    if (conditions.phase != wire::MatchPhase::Running)
        return false;
    // Treasury ignores the match timer; every other mode needs it not yet run out.
    return conditions.gameMode == wire::GameModeTreasury || !conditions.matchTimerRanOut;
}

SendConditions currentSendConditions()
{
    SendConditions conditions;
    const ConnectionState& link = connection();
    conditions.identified = link.identified.load();
    conditions.clientState = link.clientState.load();
    // An empty active id counts as no lobby, so loss of contact alone closes the gate.
    conditions.activeLobbySet = !lobbyState().activeLobbyId.empty();

    const FoundPlayer local = findPlayer(localPlayerName());
    // The player is looked up first, then its ready and docked fields and the match values are
    // read under the one match guard.
    const MatchAccess access;
    if (local) {
        conditions.localPlayerFound = true;
        conditions.ready = local->ready;
        conditions.docked = local->docked;
    }
    MatchState& match = access.state();
    conditions.phase = match.phase;
    conditions.gameMode = match.gameMode;
    // Asked only where it counts: a paused timer answers "not run out" and clears its expired flag.
    if (conditions.gameMode != wire::GameModeTreasury)
        conditions.matchTimerRanOut = match.matchTimer.expired();
    return conditions;
}

} // namespace rz
