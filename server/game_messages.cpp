/*
 * Builds the server's outgoing datagrams: each builder begins with the message's opcode, appends
 * the body and returns the bytes. MatchUpdate grows one message through chained calls, each
 * writing an i32 key and then its value, so call order is wire order and a message carries only
 * the keys called. Lists whose count field is narrower than size_t are cut to what the field
 * holds, and exactly that many entries follow.
 */
#include "server/game_messages.hpp"

#include <algorithm>

namespace rz::server::message {

namespace {
Bytes opcodeOnly(wire::Opcode opcode)
{
    return wire::message(opcode).bytes();
}

template <typename Count>
Count clampedCount(std::size_t size)
{
    // ~Count{0} converted back to Count is the largest Count, so for uint8_t 300 entries give 255,
    // and callers write only that many.
    return static_cast<Count>(std::min<std::size_t>(size, static_cast<Count>(~Count{0})));
}
} // namespace

Bytes ping()
{
    return opcodeOnly(wire::Ping);
}
Bytes leaveLobby()
{
    return opcodeOnly(wire::LeaveLobby);
}
Bytes queueJoin()
{
    return opcodeOnly(wire::QueueJoin);
}
Bytes queueLeave()
{
    return opcodeOnly(wire::QueueLeave);
}

Bytes pong()
{
    wire::Writer writer;
    writer.opcode(wire::Pong).i32(wire::PongCheckValue);
    return writer.bytes();
}

Bytes playerStats(std::int32_t accountId, const Statistics& s)
{
    wire::Writer writer;
    // The id goes through int64_t first, so it is sign-extended before it is written as a u64.
    writer.opcode(wire::PlayerStats).u64(static_cast<std::uint64_t>(static_cast<std::int64_t>(accountId)));
    writer.i32(s.gearletGames).i32(s.fireballGames).i32(s.gearletWins).i32(s.fireballWins);
    writer.i32(s.kills).i32(s.gemsCollected).i32(s.powerupsCollected).i32(s.deaths);
    return writer.bytes();
}

Bytes chat(const std::string& sender, const std::string& text)
{
    wire::Writer writer = wire::message(wire::Chat);
    wire::writeChat(writer, {sender, text});
    return writer.bytes();
}

Bytes lobbyList(const std::vector<wire::LobbyEntry>& entries)
{
    wire::Writer writer = wire::message(wire::LobbyList);
    wire::writeLobbyList(writer, entries);
    return writer.bytes();
}

Bytes joinLobby(const std::string& lobbyId)
{
    wire::Writer writer = wire::message(wire::JoinLobby);
    writer.string(lobbyId);
    return writer.bytes();
}

Bytes roster(const wire::RosterBody& roster)
{
    wire::Writer writer = wire::message(wire::Roster);
    wire::writeRoster(writer, roster);
    return writer.bytes();
}

Bytes readyList(const wire::ReadyBody& ready)
{
    wire::Writer writer = wire::message(wire::Ready);
    wire::writeReady(writer, ready);
    return writer.bytes();
}

// Every update starts with the opcode and lobby id; the setters append after them.
MatchUpdate::MatchUpdate(const std::string& lobbyId)
{
    writer.opcode(wire::MatchUpdate).string(lobbyId);
}

MatchUpdate& MatchUpdate::countdownFlag(bool running)
{
    writer.i32(wire::KeyCountdownFlag).boolean(running);
    return *this;
}

MatchUpdate& MatchUpdate::timer(std::uint64_t milliseconds)
{
    writer.i32(wire::KeyTimer).u64(milliseconds);
    return *this;
}

MatchUpdate& MatchUpdate::phase(wire::MatchPhase value)
{
    writer.i32(wire::KeyPhase).u32(static_cast<std::uint32_t>(value));
    return *this;
}

MatchUpdate& MatchUpdate::winner(std::uint32_t value)
{
    writer.i32(wire::KeyWinner).u32(value);
    return *this;
}

MatchUpdate& MatchUpdate::teams(const std::vector<TeamAssignment>& assignments)
{
    // Past 255 assignments only the first 255 are written.
    const auto count = clampedCount<std::uint8_t>(assignments.size());
    writer.i32(wire::KeyTeams).u8(count);
    for (std::size_t i = 0; i < count; ++i)
        writer.string(assignments[i].name).i32(assignments[i].team);
    return *this;
}

MatchUpdate& MatchUpdate::gameMode(std::uint32_t value)
{
    writer.i32(wire::KeyGameMode).u32(value);
    return *this;
}

MatchUpdate& MatchUpdate::queueType(std::uint32_t value)
{
    writer.i32(wire::KeyQueueType).u32(value);
    return *this;
}

MatchUpdate& MatchUpdate::powerups(const std::vector<std::uint32_t>& values)
{
    // Past 65535 values only the first 65535 are written.
    const auto count = clampedCount<std::uint16_t>(values.size());
    writer.i32(wire::KeyPowerups).u16(count);
    for (std::size_t i = 0; i < count; ++i)
        writer.u32(values[i]);
    return *this;
}

// Always exactly GemSlotCount flags whatever filled's size: missing slots read false and extra
// ones are dropped.
MatchUpdate& MatchUpdate::gemSlots(const std::vector<bool>& filled)
{
    writer.i32(wire::KeyGemSlots);
    for (std::size_t i = 0; i < wire::GemSlotCount; ++i)
        writer.boolean(i < filled.size() && filled[i]);
    return *this;
}

// Writes three keyed sections in one call: grid with spawn points, team bases, flame points.
MatchUpdate& MatchUpdate::arena(const ArenaLayout& layout)
{
    writer.i32(wire::KeyGrid).u8(layout.width).u8(layout.height);
    const std::size_t cellCount = static_cast<std::size_t>(layout.width) * layout.height;
    // The grid always holds width times height cells, padded with 0: 4 by 3 with 10 cells writes
    // those 10, then two zeros.
    for (std::size_t i = 0; i < cellCount; ++i)
        writer.u8(i < layout.cells.size() ? layout.cells[i] : 0);
    const auto spawnCount = clampedCount<std::uint8_t>(layout.spawnPoints.size());
    writer.u8(spawnCount);
    for (std::size_t i = 0; i < spawnCount; ++i)
        writer.i16(layout.spawnPoints[i].x).i16(layout.spawnPoints[i].y);

    writer.i32(wire::KeyTeamBases).u8(static_cast<std::uint8_t>(layout.teamBases.size()));
    for (std::size_t team = 0; team < layout.teamBases.size(); ++team)
        writer.u8(static_cast<std::uint8_t>(team)).i16(layout.teamBases[team].x).i16(layout.teamBases[team].y);

    const auto flameCount = clampedCount<std::uint8_t>(layout.flamePoints.size());
    writer.i32(wire::KeyFlamePoints).u8(flameCount);
    for (std::size_t i = 0; i < flameCount; ++i)
        writer.u8(static_cast<std::uint8_t>(i)).i16(layout.flamePoints[i].x).i16(layout.flamePoints[i].y);
    return *this;
}

} // namespace rz::server::message
