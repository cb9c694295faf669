/*
 * Encodes and decodes datagram fields. Writer appends big-endian bytes through chained calls.
 * Reader consumes bytes with a sticky failure flag, so a body can be read field by field and
 * checked once at the end. Each read function takes fields in the same order as its matching write
 * function. Lists go through readEntries, which limits its reservation to what the remaining bytes
 * could hold and drops an entry cut short. Request builders start with message(), which writes the
 * u32 opcode before the body.
 */
#include "protocol/wire.hpp"

#include <algorithm>
#include <utility>

namespace rz::wire {

Writer& Writer::u8(std::uint8_t value)
{
    data.push_back(value);
    return *this;
}

Writer& Writer::u16(std::uint16_t value)
{
    // The most significant byte goes first: 4660 (0x1234) is sent as 0x12 then 0x34.
    data.push_back(static_cast<std::uint8_t>(value >> 8));
    data.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

Writer& Writer::u32(std::uint32_t value)
{
    // Shifts of 24, 16, 8 and 0 put the high byte first, so 1 is sent as 00 00 00 01.
    for (int shift = 24; shift >= 0; shift -= 8)
        data.push_back(static_cast<std::uint8_t>(value >> shift));
    return *this;
}

Writer& Writer::u64(std::uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        data.push_back(static_cast<std::uint8_t>(value >> shift));
    return *this;
}

Writer& Writer::string(const std::string& value)
{
    // The u32 byte count comes first, then the raw bytes with no terminator; an empty string is
    // four zero bytes.
    u32(static_cast<std::uint32_t>(value.size()));
    data.insert(data.end(), value.begin(), value.end());
    return *this;
}

// A null pointer gives zero size, so the first read fails without touching memory.
Reader::Reader(const void* bytes, std::size_t length)
    : data(static_cast<const std::uint8_t*>(bytes))
    , size(bytes ? length : 0)
{
}

bool Reader::take(std::size_t count)
{
    // This compares against the bytes left instead of adding count to position, so a string length
    // near 2^32 cannot wrap around. Once failed, every later take fails too, which keeps the error
    // sticky.
    if (failed || size - position < count) {
        failed = true;
        return false;
    }
    return true;
}

std::uint8_t Reader::u8()
{
    // On failure the position stays where it is and zero comes back.
    if (!take(1))
        return 0;
    return data[position++];
}

std::uint16_t Reader::u16()
{
    if (!take(2))
        return 0;
    // The bytes are promoted to int before the shift; 0x12 0x34 reads as 4660.
    const std::uint16_t value = static_cast<std::uint16_t>((data[position] << 8) | data[position + 1]);
    position += 2;
    return value;
}

std::uint32_t Reader::u32()
{
    if (!take(4))
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | data[position++];
    return value;
}

std::uint64_t Reader::u64()
{
    if (!take(8))
        return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | data[position++];
    return value;
}

std::string Reader::string()
{
    // A failed length read leaves the reader failed, so take below fails as well and the empty
    // string is returned.
    const std::uint32_t length = u32();
    if (!take(length))
        return std::string();
    std::string value(reinterpret_cast<const char*>(data + position), length);
    position += length;
    return value;
}

bool Reader::canHold(std::size_t count, std::size_t minimumEntrySize) const
{
    // After a failure, only an empty list counts as holdable.
    if (failed)
        return count == 0;
    if (minimumEntrySize == 0)
        return true;
    // Dividing instead of multiplying keeps count times size from overflowing: with 10 bytes left
    // and 7-byte entries, 1 entry fits and 2 do not.
    return count <= (size - position) / minimumEntrySize;
}

const char* opcodeName(std::uint32_t opcode)
{
    // LobbyIgnored is shown by its number; any value not listed falls through to "?".
    switch (opcode) {
    case Ping: return "Ping";
    case Pong: return "Pong";
    case Identify: return "Identify";
    case Goodbye: return "Goodbye";
    case Chat: return "Chat";
    case LobbyList: return "LobbyList";
    case LobbyIgnored: return "4097";
    case JoinLobby: return "JoinLobby";
    case LeaveLobby: return "LeaveLobby";
    case Roster: return "Roster";
    case MatchUpdate: return "MatchUpdate";
    case Ready: return "Ready";
    case PlayerMove: return "PlayerMove";
    case MatchEvent: return "MatchEvent";
    case PlayerStats: return "PlayerStats";
    case QueueJoin: return "QueueJoin";
    case QueueLeave: return "QueueLeave";
    }
    return "?";
}

Writer message(Opcode opcode)
{
    Writer writer;
    writer.opcode(opcode);
    return writer;
}

namespace {

// Reads `count` entries of at least `minimumEntrySize` bytes each. Reserves no more than the bytes left
// could hold, and stops at the first entry the datagram cannot finish.
template <typename Entry, typename ReadEntry>
std::vector<Entry> readEntries(Reader& reader, std::size_t count, std::size_t minimumEntrySize, ReadEntry readEntry)
{
    std::vector<Entry> entries;
    // For count 65535 with 20 bytes left and entries of at least 7 bytes, this reserves 20 / 7 = 2
    // slots.
    entries.reserve(std::min(count, reader.remaining() / minimumEntrySize));
    for (std::size_t i = 0; i < count; ++i) {
        Entry entry = readEntry();
        // An entry that ran out of bytes is dropped and the loop stops; the sticky error would
        // make every later entry zeros anyway.
        if (reader.failedRead())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// This is the smallest string on the wire: its u32 length with no bytes after it.
constexpr std::size_t StringMinimum = 4;

} // namespace

std::vector<LobbyEntry> readLobbyList(Reader& reader)
{
    const std::uint16_t count = reader.u16();
    // Each entry is at least 7 bytes: an empty name (4), players (2) and open (1).
    return readEntries<LobbyEntry>(reader, count, StringMinimum + 2 + 1, [&] {
        LobbyEntry entry;
        entry.name = reader.string();
        entry.players = reader.u16();
        entry.open = reader.boolean();
        return entry;
    });
}

void writeLobbyList(Writer& writer, const std::vector<LobbyEntry>& entries)
{
    writer.u16(static_cast<std::uint16_t>(entries.size()));
    for (const LobbyEntry& entry : entries)
        writer.string(entry.name).u16(static_cast<std::uint16_t>(entry.players)).boolean(entry.open);
}

RosterBody readRoster(Reader& reader)
{
    RosterBody roster;
    roster.lobbyId = reader.string();
    const std::uint16_t count = reader.u16();
    // The same 7-byte minimum applies: name 4, user id 2, ready 1.
    roster.entries = readEntries<RosterEntry>(reader, count, StringMinimum + 2 + 1, [&] {
        RosterEntry entry;
        entry.name = reader.string();
        entry.userId = reader.u16();
        entry.ready = reader.boolean();
        return entry;
    });
    return roster;
}

void writeRoster(Writer& writer, const RosterBody& roster)
{
    writer.string(roster.lobbyId).u16(static_cast<std::uint16_t>(roster.entries.size()));
    for (const RosterEntry& entry : roster.entries)
        writer.string(entry.name).u16(entry.userId).boolean(entry.ready);
}

ReadyBody readReady(Reader& reader)
{
    ReadyBody ready;
    ready.lobbyId = reader.string();
    // The count is a single byte, so at most 255 entries; each is at least 5 bytes, name 4 plus
    // ready 1.
    const std::uint8_t count = reader.u8();
    ready.entries = readEntries<ReadyEntry>(reader, count, StringMinimum + 1, [&] {
        ReadyEntry entry;
        entry.name = reader.string();
        entry.ready = reader.boolean();
        return entry;
    });
    return ready;
}

void writeReady(Writer& writer, const ReadyBody& ready)
{
    writer.string(ready.lobbyId).u8(static_cast<std::uint8_t>(ready.entries.size()));
    for (const ReadyEntry& entry : ready.entries)
        writer.string(entry.name).boolean(entry.ready);
}

ChatLine readChat(Reader& reader)
{
    ChatLine line;
    line.sender = reader.string();
    line.text = reader.string();
    return line;
}

void writeChat(Writer& writer, const ChatLine& line)
{
    writer.string(line.sender).string(line.text);
}

PlayerMoveHeader readPlayerMoveHeader(Reader& reader)
{
    PlayerMoveHeader header;
    header.lobbyId = reader.string();
    header.name = reader.string();
    return header;
}

PlayerMoveState readPlayerMoveState(Reader& reader)
{
    PlayerMoveState state;
    // Fields are read in wire order. docked and dockProgress follow the effect list, so a list cut
    // short leaves them false and zero.
    state.sequence = reader.u64();
    state.x = reader.i32();
    state.y = reader.i32();
    state.radius = reader.u8();
    state.lives = reader.u8();
    const std::uint16_t count = reader.u16();
    // Each effect is exactly 6 bytes: a u16 key and a u32 value.
    state.effects = readEntries<EffectEntry>(reader, count, 2 + 4, [&] {
        EffectEntry entry;
        entry.key = reader.u16();
        entry.value = reader.u32();
        return entry;
    });
    state.docked = reader.boolean();
    state.dockProgress = reader.u8();
    return state;
}

void writePlayerMove(Writer& writer, const PlayerMoveHeader& header, const PlayerMoveState& state)
{
    // Header then state, in the order readPlayerMoveHeader and readPlayerMoveState consume them.
    writer.string(header.lobbyId).string(header.name);
    writer.u64(state.sequence).i32(state.x).i32(state.y).u8(state.radius).u8(state.lives);
    writer.u16(static_cast<std::uint16_t>(state.effects.size()));
    for (const EffectEntry& entry : state.effects)
        writer.u16(entry.key).u32(entry.value);
    writer.boolean(state.docked).u8(state.dockProgress);
}

MatchEventHeader readMatchEventHeader(Reader& reader)
{
    MatchEventHeader header;
    header.lobbyId = reader.string();
    // The caller picks the reader for the body that follows from kind.
    header.kind = reader.u32();
    return header;
}

MatchEventPoint readMatchEventPoint(Reader& reader)
{
    MatchEventPoint point;
    point.name = reader.string();
    point.x = reader.i16();
    point.y = reader.i16();
    return point;
}

void writeMatchEventPoint(Writer& writer, const MatchEventPoint& point)
{
    writer.string(point.name).i16(point.x).i16(point.y);
}

ItemCreatedBody readItemCreated(Reader& reader)
{
    ItemCreatedBody item;
    item.id = reader.u16();
    item.type = reader.u16();
    item.x = reader.i16();
    item.y = reader.i16();
    return item;
}

void writeItemCreated(Writer& writer, const ItemCreatedBody& item)
{
    writer.u16(item.id).u16(item.type).i16(item.x).i16(item.y);
}

ItemCollectedBody readItemCollected(Reader& reader)
{
    ItemCollectedBody item;
    item.id = reader.u16();
    return item;
}

void writeItemCollected(Writer& writer, const ItemCollectedBody& item)
{
    writer.u16(item.id);
}

PlayerEventBody readPlayerEvent(Reader& reader)
{
    PlayerEventBody event;
    event.itemId = reader.u16();
    // The name lies between the codes and the points, so the read order must stay the same as
    // writePlayerEvent's.
    event.code = reader.u16();
    event.name = reader.string();
    event.ax = reader.i16();
    event.ay = reader.i16();
    event.bx = reader.i16();
    event.by = reader.i16();
    return event;
}

void writePlayerEvent(Writer& writer, const PlayerEventBody& event)
{
    writer.u16(event.itemId).u16(event.code).string(event.name);
    writer.i16(event.ax).i16(event.ay).i16(event.bx).i16(event.by);
}

ItemMovedBody readItemMoved(Reader& reader)
{
    ItemMovedBody item;
    item.id = reader.u16();
    item.x = reader.i16();
    item.y = reader.i16();
    return item;
}

void writeItemMoved(Writer& writer, const ItemMovedBody& item)
{
    writer.u16(item.id).i16(item.x).i16(item.y);
}

Writer pingMessage()
{
    return message(Ping);
}
Writer pongMessage()
{
    return message(Pong);
}
Writer identifyMessage(const std::string& token)
{
    // message() returns a temporary and string() a reference to it; std::move lets the return move
    // the bytes instead of copying them.
    return std::move(message(Identify).string(token));
}
Writer goodbyeMessage()
{
    return message(Goodbye);
}
Writer chatMessage(const std::string& text)
{
    return std::move(message(Chat).string(text));
}
Writer lobbyListRequest()
{
    return message(LobbyList);
}
Writer joinLobbyRequest(const std::string& lobbyName)
{
    return std::move(message(JoinLobby).string(lobbyName));
}
Writer leaveLobbyRequest()
{
    return message(LeaveLobby);
}
Writer rosterRequest()
{
    // The roster request carries the fixed text RosterRequestText as its body.
    return std::move(message(Roster).string(RosterRequestText));
}
Writer readyRequest(bool ready)
{
    return std::move(message(Ready).boolean(ready));
}
Writer playerMoveRequest(std::int8_t x, std::int8_t y)
{
    // Each axis takes one signed byte.
    return std::move(message(PlayerMove).i8(x).i8(y));
}
Writer queueJoinRequest(std::int32_t queueType)
{
    // The queue type is sent as an i32.
    return std::move(message(QueueJoin).i32(queueType));
}

} // namespace rz::wire
