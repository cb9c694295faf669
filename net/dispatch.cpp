/*
 * Reports each received message to the net display, then hands the reader to the handler for its
 * opcode; unknown opcodes are only logged.
 */
#include "net/dispatch.hpp"

#include "net/connection_handlers.hpp"
#include "net/lobby_handlers.hpp"
#include "net/match_handlers.hpp"
#include "net/show_net.hpp"
#include "net/statistics_handlers.hpp"
#include "resources/log.hpp"

#include <string>

namespace rz {

void dispatch(std::uint32_t opcode, wire::Reader& reader)
{
    // Adds back the four opcode bytes already read: a Pong with a 4-byte body is reported as 8
    // bytes.
    showNetReceived(opcode, 4 + reader.remaining());
    switch (opcode) {
    case wire::Ping: onPing(reader); break;
    case wire::Pong: onPong(reader); break;
    case wire::Chat: onChat(reader); break;
    case wire::LobbyList: onLobbyList(reader); break;
    case wire::LobbyIgnored: break; // sent by the server, carries nothing we use
    case wire::JoinLobby: onJoinLobby(reader); break;
    case wire::LeaveLobby: onLeaveLobby(reader); break;
    case wire::Roster: onRoster(reader); break;
    case wire::MatchUpdate: onMatchUpdate(reader); break;
    case wire::Ready: onReady(reader); break;
    case wire::PlayerMove: onPlayerMove(reader); break;
    case wire::MatchEvent: onMatchEvent(reader); break;
    case wire::PlayerStats: onPlayerStats(reader); break;
    case wire::QueueJoin: onQueueJoin(reader); break;
    case wire::QueueLeave: onQueueLeave(reader); break;
    // No handler runs for an unknown opcode, so its body is never read and no state changes.
    default: logLine("Unknown packet opcode " + std::to_string(opcode)); break;
    }
}

} // namespace rz
