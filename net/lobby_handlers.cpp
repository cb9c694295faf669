#include "net/lobby_handlers.hpp"

#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "match/sound.hpp"
#include "net/connection_handlers.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"

#include <cstdint>
#include <mutex>

namespace rz {

namespace {

} // namespace

void onJoinLobby(wire::Reader& reader)
{
    setCurrentLobby(reader.string());
    LobbyState& lobby = lobbyState();
    if (lobby.inQueue.exchange(false))
        lobby.queuePlacements.fetch_add(1);
    connection().clientState.store(ClientState::Joining);
    lobby.slotColours.startJoining();
    pingAfterJoin();
}

void onLeaveLobby(wire::Reader&)
{
    setCurrentLobby(std::string());
    sendLobbyListRequest();
    connection().clientState.store(ClientState::MainMenu);
    stopMusic();
}

void onReady(wire::Reader& reader)
{
    const wire::ReadyBody ready = wire::readReady(reader);
    if (!lobbyState().currentLobbyId.equals(ready.lobbyId))
        return;
    // One list for the whole message; a record's ready flag is one of the fields shared with the match.
    const RosterPointer roster = currentRoster();
    const MatchAccess access;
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
    // A repeated answer (a lossy link) while already queued does not restart the time in the queue.
    LobbyState& lobby = lobbyState();
    if (!lobby.inQueue.exchange(true))
        lobby.queueClock.restart();
}

void onQueueLeave(wire::Reader&)
{
    lobbyState().inQueue.store(false);
}

} // namespace rz
