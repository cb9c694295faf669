#include "net/lobby_handlers.hpp"

#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "online/rank_colour.hpp"
#include "online/user_cache.hpp"
#include "online/web_worker.hpp"
#include "resources/log.hpp"

#include <cstdint>
#include <memory>
#include <mutex>

namespace rz {

namespace {

SlotRgb slotRgb(const sf::Color& colour)
{
    return {static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b)};
}

// The latest Roster of the current lobby while some of its lookups are still loading. Packet thread only.
struct RosterInProgress {
    std::string lobbyId;
    std::vector<wire::RosterEntry> entries;
    bool settled = true;            // every lookup the roster needs has landed and been applied
    std::uint64_t seenLandings = 0; // landedLookups() when it was last applied
};

RosterInProgress& inProgress()
{
    static RosterInProgress roster;
    return roster;
}

struct BuiltRoster {
    std::shared_ptr<PlayerList> players = std::make_shared<PlayerList>();
    bool settled = true;
};

// The roster from the message's entries with what the caches know now; never waits on the web service. A name
// whose profile is still loading takes part under its roster name until it lands (then it is checked like any
// other); a slot whose colour is loading keeps its target. Records of `previous` keep their state.
BuiltRoster buildRoster(const std::vector<wire::RosterEntry>& entries, const PlayerList* previous)
{
    LobbyState& lobby = lobbyState();
    BuiltRoster built;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const wire::RosterEntry& entry = entries[index];
        Player player;
        bool kept = false;
        if (previous)
            for (const Player& held : *previous)
                if (held.name == entry.name) {
                    player = held;
                    kept = true;
                    break;
                }
        if (!kept) {
            player.name = entry.name;
            player.id = entry.userId;
            player.ready = entry.ready;
        }

        // Only accounts the web service knows take part: a guest or a stranger's name gets a record whose id
        // (-1 for an unknown name) cannot match.
        UserLookup lookup = lookUpUser(entry.name);
        if (lookup.pending) {
            built.settled = false;
            player.user = nullptr;
            built.players->add(std::move(player));
            continue;
        }
        if (static_cast<std::int64_t>(lookup.user->id) != static_cast<std::int64_t>(entry.userId))
            continue;
        if (index < LobbySlotCount) {
            if (const std::optional<sf::Color> colour = findRankColour(lookup.user->rank, lookup.user->username))
                lobby.slotColours.setCardTarget(index, slotRgb(*colour));
            else
                built.settled = false;
        }
        player.user = std::move(lookup.user);
        built.players->add(std::move(player));
    }
    return built;
}

} // namespace

// The lobby's whole member list: built aside from what is known of each member, then published; the lookups
// still loading complete it later (applyLandedRosterLookups).
void onRoster(wire::Reader& reader)
{
    const wire::RosterBody roster = wire::readRoster(reader);
    LobbyState& lobby = lobbyState();
    if (!lobby.currentLobbyId.equals(roster.lobbyId))
        return;

    ClientState joining = ClientState::Joining;
    connection().clientState.compare_exchange_strong(joining, ClientState::InLobby);
    logLine("Attempting lobby refresh...");

    RosterInProgress& progress = inProgress();
    progress.seenLandings = landedLookups(); // before the lookups: a landing from now on is not missed
    BuiltRoster built = buildRoster(roster.entries, nullptr);
    lobby.slotColours.blackenFrom(roster.entries.size());
    progress.lobbyId = roster.lobbyId;
    progress.entries = roster.entries;
    progress.settled = built.settled;
    publishRoster(std::move(built.players));
}

void applyLandedRosterLookups()
{
    RosterInProgress& progress = inProgress();
    if (progress.settled || landedLookups() == progress.seenLandings)
        return;
    if (!lobbyState().currentLobbyId.equals(progress.lobbyId)) {
        progress.settled = true; // the lobby was left: its roster stays as it was
        return;
    }
    progress.seenLandings = landedLookups();
    // Under the match guard, so that no per-Player change made in place on the current list is lost in the copy.
    const MatchAccess access;
    const RosterPointer current = currentRoster();
    BuiltRoster built = buildRoster(progress.entries, current.get());
    progress.settled = built.settled;
    publishRoster(std::move(built.players));
}

void resetRosterLookups()
{
    inProgress() = RosterInProgress();
}

} // namespace rz
