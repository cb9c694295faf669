/*
 * Fills an ArenaSnapshot while a roster handle and a MatchAccess guard are held. It copies the
 * grid, bases, flame points, items and match settings from the match state, and builds one view
 * per named roster player. Collected items are erased first, so the copy holds only live ones. The
 * snapshot's vectors are cleared or assigned rather than rebuilt, keeping their storage from frame
 * to frame.
 */
#include "match/arena_snapshot.hpp"

#include "match/match_group.hpp"
#include "match/roster.hpp"

#include <mutex>

namespace rz {

namespace {
bool active(const Player& player, std::uint32_t key)
{
    // Active only when the key is present with a value above zero; a missing key or a zero counter
    // reads false.
    const auto found = player.effects.find(key);
    return found != player.effects.end() && found->second > 0;
}
}

void takeArenaSnapshot(ArenaSnapshot& snapshot, const std::string& localName)
{
    const RosterPointer roster = currentRoster(); // keeps the list alive while we read it
    const MatchAccess access;
    MatchState& match = access.state();
    // Runs before the items are copied, so no collected item reaches the snapshot.
    eraseCollectedItems(match);

    snapshot.grid.width = match.grid.width;
    snapshot.grid.height = match.grid.height;
    snapshot.grid.cells.assign(match.grid.cells.begin(), match.grid.cells.end());
    snapshot.teamBases = match.teamBases;
    snapshot.flamePoints.assign(match.flamePoints.begin(), match.flamePoints.end());
    snapshot.items.clear();
    for (const auto& entry : match.items)
        snapshot.items.push_back(entry.second);
    snapshot.gameMode = match.gameMode;
    snapshot.gemSlots = match.gemSlots;
    snapshot.remainingMilliseconds = match.matchTimer.remaining();

    snapshot.players.clear();
    // Reset before the loop, so a local name missing from the roster leaves -1.
    snapshot.localPlayer = -1;
    // Found once up front and then matched by address in the loop; an empty name never matches.
    const Player* local = localName.empty() ? nullptr : findPlayerIn(*roster, localName);
    for (const Player& player : *roster) {
        // Skipping unnamed records means indices into players need not match roster indices.
        if (player.name.empty())
            continue;
        if (&player == local)
            snapshot.localPlayer = static_cast<int>(snapshot.players.size());
        PlayerView view;
        view.name = player.name;
        // Without a user record, the view keeps accountId -1 and a null avatar.
        if (player.user) {
            view.accountId = player.user->id;
            view.avatar = player.user->avatar;
        }
        view.team = player.team;
        view.lives = player.lives;
        view.radius = player.radius;
        view.position = player.position;
        view.docked = player.docked;
        view.dockProgress = player.dockProgress;
        view.flagZero = active(player, wire::EffectFlagZero);
        view.invulnerable = active(player, wire::EffectInvulnerable);
        view.boost = active(player, wire::EffectBoost);
        view.cloak = active(player, wire::EffectCloak);
        view.shield = active(player, wire::EffectShield);
        snapshot.players.push_back(view);
    }
}

} // namespace rz
