/*
 * Builds server lobby datagrams for the handler tests: each starts with the opcode from
 * wire::message, followed by the payload the wire write functions lay out, ready for deliver().
 * rosterNames reads back the roster the dispatcher published.
 */
#include "tests/support/lobby_datagrams.hpp"

#include "match/roster.hpp"

namespace rz::test {

wire::Writer joinLobbyMessage(const std::string& lobbyId)
{
    return std::move(wire::message(wire::JoinLobby).string(lobbyId));
}

wire::Writer rosterMessage(const std::string& lobbyId, const std::vector<wire::RosterEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Roster);
    wire::writeRoster(writer, {lobbyId, entries});
    return writer;
}

wire::Writer readyMessage(const std::string& lobbyId, const std::vector<wire::ReadyEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Ready);
    wire::writeReady(writer, {lobbyId, entries});
    return writer;
}

wire::Writer chatLineMessage(const std::string& sender, const std::string& text)
{
    wire::Writer writer = wire::message(wire::Chat);
    wire::writeChat(writer, {sender, text});
    return writer;
}

std::vector<std::string> rosterNames()
{
    std::vector<std::string> names;
    // Walks whatever roster currentRoster() holds now, so the names reflect what the last
    // delivered roster message made of it.
    for (const Player& player : *currentRoster())
        names.push_back(player.name);
    return names;
}

} // namespace rz::test
