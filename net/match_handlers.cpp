#include "net/match_handlers.hpp"

#include "match/match_messages.hpp"
#include "net/lobby_state.hpp"

// MatchUpdate belongs to the lobby we were placed in; PlayerMove and MatchEvent only count while the link is up,
// so they are checked against the active id, which loss of contact empties. An empty id names no lobby: it never
// matches, or a message with an empty id would pass exactly when we are in none.
namespace rz {

namespace {
bool names(const GuardedText& lobbyId, const std::string& messageLobbyId)
{
    return !messageLobbyId.empty() && lobbyId.equals(messageLobbyId);
}
}

void onMatchUpdate(wire::Reader& reader)
{
    const std::string lobbyId = reader.string();
    if (!reader.ok() || !names(lobbyState().currentLobbyId, lobbyId))
        return;
    applyMatchUpdate(reader);
}

void onPlayerMove(wire::Reader& reader)
{
    const wire::PlayerMoveHeader header = wire::readPlayerMoveHeader(reader);
    if (!reader.ok() || !names(lobbyState().activeLobbyId, header.lobbyId))
        return;
    applyPlayerMove(header.name, reader);
}

void onMatchEvent(wire::Reader& reader)
{
    const wire::MatchEventHeader header = wire::readMatchEventHeader(reader);
    if (!reader.ok() || !names(lobbyState().activeLobbyId, header.lobbyId))
        return;
    applyMatchEvent(header.kind, reader);
}

} // namespace rz
