#include "net/lobby_handlers.hpp"

#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "online/rank_colour.hpp"
#include "online/user_cache.hpp"
#include "resources/log.hpp"

#include <cstdint>
#include <memory>

namespace rz {

namespace {


SlotRgb slotRgb(const sf::Color& colour)
{
    return {static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b)};
}

} // namespace

// The lobby's whole member list: built aside, each member checked against the web service, then published.
void onRoster(wire::Reader& reader)
{
    const wire::RosterBody roster = wire::readRoster(reader);
    LobbyState& lobby = lobbyState();
    if (!lobby.currentLobbyId.equals(roster.lobbyId))
        return;

    ClientState joining = ClientState::Joining;
    connection().clientState.compare_exchange_strong(joining, ClientState::InLobby);
    logLine("Attempting lobby refresh...");

    auto players = std::make_shared<PlayerList>();
    for (std::size_t index = 0; index < roster.entries.size(); ++index) {
        const wire::RosterEntry& entry = roster.entries[index];
        Player player;
        player.name = entry.name;
        player.id = entry.userId;
        player.ready = entry.ready;

        // Only accounts the web service knows take part: a guest or a stranger's name gets a record whose id
        // (-1 for an unknown name) cannot match.
        std::shared_ptr<const User> user = getUser(entry.name);
        if (static_cast<std::int64_t>(user->id) != static_cast<std::int64_t>(entry.userId))
            continue;
        if (index < LobbySlotCount)
            lobby.slotColours.setCardTarget(index, slotRgb(getRankColour(user->rank, user->username)));
        player.user = std::move(user);
        players->add(std::move(player));
    }
    lobby.slotColours.blackenFrom(roster.entries.size());
    publishRoster(std::move(players));
}

} // namespace rz
