#include "net/lobby_handlers.hpp"

#include "match/match_guard.hpp"
#include "match/roster.hpp"
#include "net/connection_handlers.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_music.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "online/rank_colour.hpp"
#include "online/user_cache.hpp"
#include "resources/log.hpp"

#include <cstdint>
#include <mutex>

namespace rz {

namespace {

constexpr std::int32_t StateMenu = 0;
constexpr std::int32_t StateJoining = 1;
constexpr std::int32_t StateInLobby = 2;

SlotRgb slotRgb(const sf::Color& colour)
{
    return {static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b)};
}

} // namespace

void onJoinLobby(wire::Reader& reader)
{
    setCurrentLobby(reader.string());
    LobbyState& lobby = lobbyState();
    lobby.inQueue.store(false);
    connection().clientState.store(StateJoining);
    lobby.slotColours.startJoining();
    pingAfterJoin();
}

void onLeaveLobby(wire::Reader&)
{
    setCurrentLobby(std::string());
    sendLobbyListRequest();
    connection().clientState.store(StateMenu);
    stopLobbyMusic();
}

void onRoster(wire::Reader& reader)
{
    const wire::RosterBody roster = wire::readRoster(reader);
    LobbyState& lobby = lobbyState();
    if (!lobby.currentLobbyId.equals(roster.lobbyId))
        return;

    std::int32_t joining = StateJoining;
    connection().clientState.compare_exchange_strong(joining, StateInLobby);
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

void onReady(wire::Reader& reader)
{
    const wire::ReadyBody ready = wire::readReady(reader);
    if (!lobbyState().currentLobbyId.equals(ready.lobbyId))
        return;
    // One list for the whole message; a record's ready flag is one of the fields shared with the match.
    const RosterPointer roster = currentRoster();
    std::lock_guard<std::mutex> lock(matchMutex());
    for (const wire::ReadyEntry& entry : ready.entries)
        if (Player* player = findPlayerIn(*roster, entry.name))
            player->ready = entry.ready;
}

void onChat(wire::Reader& reader)
{
    lobbyState().chatInbox.push(wire::readChat(reader));
}

void onQueueJoin(wire::Reader&)
{
    lobbyState().inQueue.store(true);
}

void onQueueLeave(wire::Reader&)
{
    lobbyState().inQueue.store(false);
}

} // namespace rz
