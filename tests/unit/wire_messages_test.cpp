// Every message's exact bytes, and the readers' behaviour on datagrams that lie about their size.
#include "protocol/wire.hpp"

#include <gtest/gtest.h>

namespace rz::wire {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Client-to-server datagrams, byte for byte.
TEST(WireMessages, ClientMessagesHaveTheirExactLayout)
{
    // One row per message: the label names the failing row in the trace, and the message is
    // compared with the bytes as built.
    struct Case {
        const char* what;
        Writer message;
        Bytes bytes;
    };
    // Every message opens with its opcode as four big-endian bytes, e.g. Chat 256 gives 0,0,1,0. A
    // string is a four-byte length and then its bytes, so an empty token still adds 0,0,0,0.
    // PlayerMove's coordinates are single signed bytes: -100 is 0x9C and -70 is 256-70 = 0xBA.
    const Case cases[] = {
        {"Ping", pingMessage(), {0, 0, 0, 0}},
        {"Pong", pongMessage(), {0, 0, 0, 1}},
        {"Identify", identifyMessage("ab"), {0, 0, 0, 0x10, 0, 0, 0, 2, 'a', 'b'}},
        {"Identify without token", identifyMessage(""), {0, 0, 0, 0x10, 0, 0, 0, 0}},
        {"Goodbye", goodbyeMessage(), {0, 0, 0, 0x20}},
        {"Chat", chatMessage("hi"), {0, 0, 1, 0, 0, 0, 0, 2, 'h', 'i'}},
        {"LobbyList", lobbyListRequest(), {0, 0, 0x10, 0}},
        {"JoinLobby", joinLobbyRequest("X"), {0, 0, 0x10, 2, 0, 0, 0, 1, 'X'}},
        {"LeaveLobby", leaveLobbyRequest(), {0, 0, 0x10, 3}},
        {"Roster", rosterRequest(), {0, 0, 0x10, 4, 0, 0, 0, 7, 'C', 'U', 'R', 'R', 'E', 'N', 'T'}},
        {"Ready true", readyRequest(true), {0, 0, 0x10, 6, 1}},
        {"Ready false", readyRequest(false), {0, 0, 0x10, 6, 0}},
        {"PlayerMove left and up", playerMoveRequest(-100, -100), {0, 0, 0x20, 0, 0x9C, 0x9C}},
        {"PlayerMove", playerMoveRequest(70, -70), {0, 0, 0x20, 0, 70, 0xBA}},
        {"QueueJoin casual", queueJoinRequest(QueueCasual), {0, 0, 0x40, 0, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        // Without the trace, a mismatch would not say which row produced it.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.message.bytes(), c.bytes);
    }
}

// Pins every listed opcode to its number and checks that opcodeName knows it; a number that is not
// listed gets "?".
TEST(WireMessages, OpcodesHaveTheirNumbers)
{
    const std::pair<Opcode, std::uint32_t> table[] = {
        {Ping, 0},           {Pong, 1},          {Identify, 16},       {Goodbye, 32},
        {Chat, 256},         {LobbyList, 4096},  {LobbyIgnored, 4097}, {JoinLobby, 4098},
        {LeaveLobby, 4099},  {Roster, 4100},     {MatchUpdate, 4101},  {Ready, 4102},
        {PlayerMove, 8192},  {MatchEvent, 8193}, {PlayerStats, 12288}, {QueueJoin, 16384},
        {QueueLeave, 16385},
    };
    for (const auto& [opcode, number] : table) {
        EXPECT_EQ(static_cast<std::uint32_t>(opcode), number);
        EXPECT_STRNE(opcodeName(opcode), "?");
    }
    EXPECT_STREQ(opcodeName(9999), "?");
}

// Server bodies carry no opcode, so each byte list begins directly with the body's first field.
TEST(WireMessages, ServerBodiesHaveTheirExactLayout)
{
    Writer lobbies;
    writeLobbyList(lobbies, {{"A", 3, true}});
    // Count 1 as a u16, then per entry: the name string, a u16 (3) and a flag byte.
    EXPECT_EQ(lobbies.bytes(), (Bytes{0, 1, 0, 0, 0, 1, 'A', 0, 3, 1}));

    Writer roster;
    writeRoster(roster, {"L", {{"n", 0x0102, true}}});
    // The lobby id, then a u16 count of 1; the entry's u16 0x0102 is written as 1,2 before its
    // flag.
    EXPECT_EQ(roster.bytes(), (Bytes{0, 0, 0, 1, 'L', 0, 1, 0, 0, 0, 1, 'n', 1, 2, 1}));

    Writer ready;
    writeReady(ready, {"L", {{"n", false}}});
    // Unlike the roster, this body counts its entries in a single byte (1).
    EXPECT_EQ(ready.bytes(), (Bytes{0, 0, 0, 1, 'L', 1, 0, 0, 0, 1, 'n', 0}));

    Writer move;
    PlayerMoveState state;
    state.sequence = 5;
    state.x = -1;
    state.y = 2;
    state.radius = 3;
    state.lives = 4;
    state.effects = {{7, 9}};
    state.docked = true;
    state.dockProgress = 50;
    writePlayerMove(move, {"L", "p"}, state);
    // Header strings "L" and "p", the u64 sequence 5, x = -1 as four 0xFF bytes, y = 2, one byte
    // each for radius 3 and lives 4, a u16 effect count of 1 with the effect as u16 7 and u32 9,
    // then docked 1 and progress 50.
    EXPECT_EQ(move.bytes(), (Bytes{0,    0,    0,    1, 'L', 0, 0, 0, 1, 'p', 0, 0, 0, 0, 0, 0, 0, 5, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0, 0,   0, 2, 3, 4, 0,   1, 0, 7, 0, 0, 0, 9, 1, 50}));
}

TEST(WireMessages, ServerBodiesReadBackWhatWasWritten)
{
    // Boundary values are included: an empty lobby name and the largest u16 count, 65535.
    const std::vector<LobbyEntry> lobbies = {{"One", 0, true}, {"Two", 5, false}, {"", 65535, true}};
    Writer lobbyWriter;
    writeLobbyList(lobbyWriter, lobbies);
    Reader lobbyReader(lobbyWriter.bytes());
    EXPECT_EQ(readLobbyList(lobbyReader), lobbies);
    // ok() together with atEnd() proves the reader consumed exactly the bytes written, no more and
    // no fewer.
    EXPECT_TRUE(lobbyReader.ok() && lobbyReader.atEnd());

    const RosterBody roster = {"lobby-9", {{"ann", 12, true}, {"bob", 65535, false}}};
    Writer rosterWriter;
    writeRoster(rosterWriter, roster);
    Reader rosterReader(rosterWriter.bytes());
    const RosterBody rosterRead = readRoster(rosterReader);
    EXPECT_EQ(rosterRead.lobbyId, roster.lobbyId);
    EXPECT_EQ(rosterRead.entries, roster.entries);
    EXPECT_TRUE(rosterReader.atEnd());

    const ReadyBody ready = {"lobby-9", {{"ann", true}, {"bob", false}}};
    Writer readyWriter;
    writeReady(readyWriter, ready);
    Reader readyReader(readyWriter.bytes());
    const ReadyBody readyRead = readReady(readyReader);
    EXPECT_EQ(readyRead.lobbyId, ready.lobbyId);
    EXPECT_EQ(readyRead.entries, ready.entries);

    Writer chatWriter;
    writeChat(chatWriter, {"$server", "welcome"});
    Reader chatReader(chatWriter.bytes());
    const ChatLine chat = readChat(chatReader);
    EXPECT_EQ(chat.sender, "$server");
    EXPECT_EQ(chat.text, "welcome");

    PlayerMoveState state;
    // 1 << 40 needs more than 32 bits, so it round-trips only if all eight bytes of the sequence
    // are carried.
    state.sequence = 1ull << 40;
    state.x = -12345;
    state.y = 678;
    state.radius = 20;
    state.lives = 3;
    state.effects = {{1, 5000}, {7, 0}};
    state.docked = false;
    state.dockProgress = 99;
    Writer moveWriter;
    writePlayerMove(moveWriter, {"L", "ann"}, state);
    Reader moveReader(moveWriter.bytes());
    const PlayerMoveHeader header = readPlayerMoveHeader(moveReader);
    EXPECT_EQ(header.lobbyId, "L");
    EXPECT_EQ(header.name, "ann");
    const PlayerMoveState read = readPlayerMoveState(moveReader);
    EXPECT_EQ(read.sequence, state.sequence);
    EXPECT_EQ(read.x, state.x);
    EXPECT_EQ(read.y, state.y);
    EXPECT_EQ(read.radius, state.radius);
    EXPECT_EQ(read.lives, state.lives);
    EXPECT_EQ(read.effects, state.effects);
    EXPECT_EQ(read.docked, state.docked);
    EXPECT_EQ(read.dockProgress, state.dockProgress);
    EXPECT_TRUE(moveReader.ok() && moveReader.atEnd());

    Writer eventWriter;
    // The event header is written field by field, a lobby string and a u32 kind of 2, so that
    // readMatchEventHeader leaves the reader on the point body.
    eventWriter.string("L").u32(2);
    writeMatchEventPoint(eventWriter, {"ann", -300, 300});
    Reader eventReader(eventWriter.bytes());
    const MatchEventHeader event = readMatchEventHeader(eventReader);
    EXPECT_EQ(event.lobbyId, "L");
    EXPECT_EQ(event.kind, 2u);
    const MatchEventPoint point = readMatchEventPoint(eventReader);
    EXPECT_EQ(point.name, "ann");
    EXPECT_EQ(point.x, -300);
    EXPECT_EQ(point.y, 300);
}

// Declared counts beyond what the datagram holds: whole entries are kept, nothing is reserved for the
// rest, and the reader ends in its error state.
TEST(WireMessages, CountsLargerThanTheDatagramKeepOnlyWholeEntries)
{
    Writer lobbies;
    // The count promises 65535 entries, but only "A" is whole; "B" is cut off before its flag
    // byte.
    lobbies.u16(65535).string("A").u16(1).boolean(true).string("B").u16(2); // second entry lacks its flag
    Reader lobbyReader(lobbies.bytes());
    const std::vector<LobbyEntry> entries = readLobbyList(lobbyReader);
    EXPECT_EQ(entries, (std::vector<LobbyEntry>{{"A", 1, true}}));
    // A capacity of at most 2 shows that the reader did not reserve space for the 65535 entries
    // the count declared.
    EXPECT_LE(entries.capacity(), 2u);
    EXPECT_TRUE(lobbyReader.failedRead());

    Writer effects;
    // Sequence, x, y, radius and lives, then an effect count of 65535 followed by a single effect
    // {1, 2}. The docked byte is missing, so it reads as false.
    effects.u64(1).i32(0).i32(0).u8(1).u8(1).u16(65535).u16(1).u32(2);
    Reader effectReader(effects.bytes());
    const PlayerMoveState state = readPlayerMoveState(effectReader);
    EXPECT_EQ(state.effects, (std::vector<EffectEntry>{{1, 2}}));
    EXPECT_LE(state.effects.capacity(), 1u);
    EXPECT_FALSE(state.docked);

    Writer ready;
    // A one-byte entry count of 255 with no entry bytes after it.
    ready.string("L").u8(255);
    Reader readyReader(ready.bytes());
    EXPECT_TRUE(readReady(readyReader).entries.empty());

    Writer roster;
    // Count 2, but the first name declares 0xFFFFFFFF bytes and only one follows. The lobby id,
    // read before the failure, is kept; no entry is.
    roster.string("L").u16(2).u32(0xFFFFFFFFu).u8('x');
    Reader rosterReader(roster.bytes());
    const RosterBody rosterRead = readRoster(rosterReader);
    EXPECT_EQ(rosterRead.lobbyId, "L");
    EXPECT_TRUE(rosterRead.entries.empty());
}

TEST(WireMessages, MissingFieldsReadAsEmpty)
{
    // A null pointer with size zero: every read fails at once and yields zero or an empty value.
    Reader empty(nullptr, 0);
    EXPECT_TRUE(readLobbyList(empty).empty());
    const RosterBody roster = readRoster(empty);
    EXPECT_TRUE(roster.lobbyId.empty());
    EXPECT_TRUE(roster.entries.empty());
    const ChatLine chat = readChat(empty);
    EXPECT_TRUE(chat.sender.empty() && chat.text.empty());
    EXPECT_EQ(readMatchEventHeader(empty).kind, 0u);
}

// A keyed stream read "until the end" must also stop at the first field it cannot read.
TEST(WireMessages, ReadUntilTheEndStopsAtTheFirstFailedRead)
{
    Writer keyed;
    // u16 key 1 with u32 value 10, then key 2 with one byte where four are needed.
    keyed.u16(1).u32(10).u16(2).u8(7); // a whole pair, then a key whose value is cut short
    Reader reader(keyed.bytes());
    int pairs = 0;
    while (reader.hasMore()) {
        reader.u16();
        reader.u32();
        // The check comes after both reads, so the cut-off pair is not counted.
        if (reader.failedRead())
            break;
        ++pairs;
        // A cap, so that a reader that never stopped reporting more bytes would fail the test
        // instead of looping forever.
        ASSERT_LT(pairs, 10);
    }
    EXPECT_EQ(pairs, 1);

    // Even a loop that reads nothing useful from stray bytes ends once a read fails.
    const std::uint8_t stray[] = {1, 2, 3};
    Reader strayReader(stray, sizeof stray);
    int passes = 0;
    // Three bytes are too few for a u32, so the first read fails; one pass means hasMore turned
    // false after that failure.
    while (strayReader.hasMore() && passes < 10) {
        strayReader.u32();
        ++passes;
    }
    EXPECT_EQ(passes, 1);
}

} // namespace
} // namespace rz::wire
