#pragma once
// The wire format shared by the client and the practice server: one message per UDP datagram,
// fields concatenated big-endian, strings as a u32 byte count then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rz::wire {

constexpr std::uint16_t ServerPort = 36810;
constexpr std::int32_t PongCheckValue = 13953;

// Opcode                 client -> server          server -> client
enum Opcode : std::uint32_t {
    Ping = 0,            // none                      none
    Pong = 1,            // none                      i32 check value
    Identify = 16,       // string token              -
    Goodbye = 32,        // none                      -
    Chat = 256,          // string text               string sender, string text
    LobbyList = 4096,    // none                      u16 n, n x (string name, u16 players, bool open)
    LobbyIgnored = 4097, // -                       accepted, nothing read
    JoinLobby = 4098,    // string lobby name         string lobby id
    LeaveLobby = 4099,   // none                      none
    Roster = 4100,       // string "CURRENT"          string lobby id, u16 n, n x (string name, u16 user id, bool ready)
    MatchUpdate = 4101,  // -                        string lobby id, keyed match-state body
    Ready = 4102,        // bool ready                string lobby id, u8 n, n x (string name, bool ready)
    PlayerMove = 8192,   // i8 x, i8 y                string lobby id, string name, u64 seq, i32 x, i32 y, u8 radius,
    //                           u8 lives, u16 n, n x (u16 key, u32 value), bool docked, u8 progress
    MatchEvent = 8193,   // -                         string lobby id, u32 kind, kind body
    PlayerStats = 12288, // -                       u64 user id, statistics body
    QueueJoin = 16384,   // i32 queue type            none
    QueueLeave = 16385,  // -                        none
};

// ---- The numbers the messages carry, each beside the layout it belongs to.

// MatchUpdate, after the lobby id: entries of (i32 key, body) to the end of the datagram. A key not listed here
// (5 among them) has no body: only its four bytes.
enum MatchKey : std::int32_t {
    KeyGrid = 0,          // u8 W, u8 H, W*H x u8 cell (0 floor, anything else a wall), u8 n, n x (i16 x, i16 y) spawns
    KeyCountdownFlag = 1, // bool: the lobby's start countdown runs
    KeyTimer = 2,         // u64 milliseconds: the countdown, or the match time left
    KeyPhase = 3,         // u32 MatchPhase
    KeyTeams = 4,         // u8 n, n x (string name, i32 Team)
    KeyWinner = 6,        // u32 Winner
    KeyGameMode = 7,      // u32 GameMode
    KeyGemSlots = 8,      // GemSlotCount x bool
    KeyQueueType = 9,     // u32 QueueType
    KeyPowerups = 10,     // u16 n, n x u32 powerup type
    KeyTeamBases = 256,   // u8 n, n x (u8 Team, i16 x, i16 y), whole units
    KeyFlamePoints = 257, // u8 n, n x (u8 index, i16 x, i16 y), whole units
};

// Key 3. Values outside the table are kept as they come and match no screen.
enum class MatchPhase : std::uint32_t { None = 0, Lobby = 1, Running = 2, Results = 3 };
// Key 7.
enum GameMode : std::uint32_t { GameModeClassic = 512, GameModeTreasury = 513 };
// Key 9, and the i32 of a QueueJoin request.
enum QueueType : std::uint32_t { QueueCasual = 768, QueueRanked = 769 };
// Key 6.
enum Winner : std::uint32_t { WinnerFireball = 1, WinnerGearlets = 2 };
// Team numbers (keys 4 and 256, the index of the team's base): 0 the Fireball, 1 to 4 the Gearlets.
enum Team : std::int32_t {
    TeamUnassigned = -1,
    TeamFireball = 0,
    TeamYellow = 1,
    TeamBlue = 2,
    TeamRed = 3,
    TeamGreen = 4,
};
constexpr std::int32_t TeamCount = 5;
// Key 8: one presence flag per gem; gems are the item types FirstGemType to FirstGemType + GemSlotCount - 1.
constexpr std::size_t GemSlotCount = 10;
constexpr std::uint16_t FirstGemType = 61441;
// Item types below the gems are powerups (key 10 lists those a lobby offers).
enum PowerupType : std::uint16_t {
    PowerupInvulnerable = 1,
    PowerupBoost = 2,
    PowerupCloak = 3,
    PowerupStrongInvulnerable = 4, // the longer kind (EffectFlagZero)
    PowerupTeleport = 5,
    PowerupSteam = 6, // douses the Fireball: it moves at half speed for a while
    PowerupShield = 7,
    PowerupExtraLife = 8,
};

// PlayerMove effects: (u16 key, u32 value), active while the value is above 0.
enum EffectKey : std::uint32_t {
    EffectFlagZero = 0, // modifies the invulnerability glow: the longer, stronger kind
    EffectInvulnerable = 1,
    EffectBoost = 2,
    EffectCloak = 3,
    EffectShield = 7,
};

// MatchEvent, after the lobby id: u32 kind, then its body.
enum MatchEventKind : std::uint32_t {
    EventRoundReset = 1, // no body
    EventHit = 2,        // MatchEventPoint
    EventItem = 3,       // u32 ItemEventKind, then its body
    EventSparks = 4,     // MatchEventPoint
};
// MatchEvent kind 3: the item events.
enum ItemEventKind : std::uint32_t {
    ItemCreated = 0,     // u16 id, u16 type, i16 x, i16 y (whole units)
    ItemCollected = 1,   // u16 id
    ItemPlayerEvent = 2, // u16 item id, u16 PlayerEventCode, string name, i16 ax, ay, bx, by (hundredths)
    ItemMoved = 3,       // u16 id, i16 x, i16 y (hundredths)
};
enum PlayerEventCode : std::uint16_t {
    CodeInvulnerable = 1,
    CodeBoost = 2,
    CodeGet = 3,
    CodeFlame = 4,    // the Fireball's flame burst
    CodeTeleport = 5, // a trail from A to B
    CodeSteam = 6,    // a puff at A
};
constexpr std::uint16_t LastPowerupCode = 0xF000; // codes above it are gem types: the gem's burst

// Builds one datagram.
class Writer {
public:
    Writer& u8(std::uint8_t value);
    Writer& i8(std::int8_t value) { return u8(static_cast<std::uint8_t>(value)); }
    Writer& boolean(bool value) { return u8(value ? 1 : 0); }
    Writer& u16(std::uint16_t value);
    Writer& i16(std::int16_t value) { return u16(static_cast<std::uint16_t>(value)); }
    Writer& u32(std::uint32_t value);
    Writer& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    Writer& u64(std::uint64_t value);
    Writer& string(const std::string& value);
    Writer& opcode(Opcode value) { return u32(value); }

    const std::vector<std::uint8_t>& bytes() const { return data; }
    const void* dataPointer() const { return data.data(); }
    std::size_t size() const { return data.size(); }

private:
    std::vector<std::uint8_t> data;
};

// Reads one datagram. Sticky error: the first field that does not fit sets the error and every
// later read yields zero, false or the empty string. Nothing is allocated beyond the bytes held.
class Reader {
public:
    Reader(const void* data, std::size_t size);
    explicit Reader(const std::vector<std::uint8_t>& bytes)
        : Reader(bytes.data(), bytes.size())
    {
    }

    std::uint8_t u8();
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    bool boolean() { return u8() != 0; }
    std::uint16_t u16();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64();
    std::string string();

    bool ok() const { return !failed; }
    bool failedRead() const { return failed; }
    std::size_t remaining() const { return failed ? 0 : size - position; }
    bool atEnd() const { return remaining() == 0; }
    // Loop condition of "read until the end of the datagram": false at the end and after the first failed
    // read, so stray trailing bytes cannot keep a keyed stream spinning.
    bool hasMore() const { return remaining() > 0; }
    // True when `count` entries of at least `minimumEntrySize` bytes each could still be held.
    bool canHold(std::size_t count, std::size_t minimumEntrySize) const;

private:
    bool take(std::size_t count);

    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    bool failed = false;
};

// Name of an opcode for debug output; "?" for numbers outside the table.
const char* opcodeName(std::uint32_t opcode);

// Starts a datagram: the opcode, to be followed by the body.
Writer message(Opcode opcode);

// ---- Server-to-client bodies (after the opcode). Readers decode into plain structs and never allocate
// for more entries than the bytes left could hold; an entry cut short by the end of the datagram is
// dropped, and so is everything after it.

struct LobbyEntry {
    std::string name;
    std::uint32_t players = 0; // u16 on the wire
    bool open = false;
    bool operator==(const LobbyEntry& other) const
    {
        return name == other.name && players == other.players && open == other.open;
    }
};
// u16 count, then count x (string name, u16 players, bool open)
std::vector<LobbyEntry> readLobbyList(Reader& reader);
void writeLobbyList(Writer& writer, const std::vector<LobbyEntry>& entries);

struct RosterEntry {
    std::string name;
    std::uint16_t userId = 0;
    bool ready = false;
    bool operator==(const RosterEntry& other) const
    {
        return name == other.name && userId == other.userId && ready == other.ready;
    }
};
struct RosterBody {
    std::string lobbyId;
    std::vector<RosterEntry> entries;
};
// string lobby id, u16 count, then count x (string name, u16 user id, bool ready)
RosterBody readRoster(Reader& reader);
void writeRoster(Writer& writer, const RosterBody& roster);

struct ReadyEntry {
    std::string name;
    bool ready = false;
    bool operator==(const ReadyEntry& other) const { return name == other.name && ready == other.ready; }
};
struct ReadyBody {
    std::string lobbyId;
    std::vector<ReadyEntry> entries;
};
// string lobby id, u8 count, then count x (string name, bool ready)
ReadyBody readReady(Reader& reader);
void writeReady(Writer& writer, const ReadyBody& ready);

struct ChatLine {
    std::string sender; // "$server" for the server's own lines
    std::string text;
};
// string sender, string text
ChatLine readChat(Reader& reader);
void writeChat(Writer& writer, const ChatLine& line);

// The two leading fields of a server PlayerMove; the handler checks both before reading the state.
struct PlayerMoveHeader {
    std::string lobbyId;
    std::string name;
};
PlayerMoveHeader readPlayerMoveHeader(Reader& reader);

struct EffectEntry {
    std::uint16_t key = 0;
    std::uint32_t value = 0;
    bool operator==(const EffectEntry& other) const { return key == other.key && value == other.value; }
};
// Everything after the name: u64 sequence, i32 x, i32 y (hundredths), u8 radius, u8 lives,
// u16 count, count x (u16 key, u32 value), bool docked, u8 dock progress.
struct PlayerMoveState {
    std::uint64_t sequence = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t radius = 0;
    std::uint8_t lives = 0;
    std::vector<EffectEntry> effects;
    bool docked = false;
    std::uint8_t dockProgress = 0;
};
PlayerMoveState readPlayerMoveState(Reader& reader);
void writePlayerMove(Writer& writer, const PlayerMoveHeader& header, const PlayerMoveState& state);

// MatchEvent: string lobby id, u32 kind, then the kind's body.
struct MatchEventHeader {
    std::string lobbyId;
    std::uint32_t kind = 0;
};
MatchEventHeader readMatchEventHeader(Reader& reader);
// Body of kinds 2 (hit) and 4 (sparks): string name, i16 x, i16 y.
struct MatchEventPoint {
    std::string name;
    std::int16_t x = 0;
    std::int16_t y = 0;
};
MatchEventPoint readMatchEventPoint(Reader& reader);
void writeMatchEventPoint(Writer& writer, const MatchEventPoint& point);

// Bodies of the kind-3 item events, after their u32 ItemEventKind.
struct ItemCreatedBody {
    std::uint16_t id = 0;
    std::uint16_t type = 0; // 0: no picture
    std::int16_t x = 0;     // whole units
    std::int16_t y = 0;
};
ItemCreatedBody readItemCreated(Reader& reader);
void writeItemCreated(Writer& writer, const ItemCreatedBody& item);

struct ItemCollectedBody {
    std::uint16_t id = 0;
};
ItemCollectedBody readItemCollected(Reader& reader);
void writeItemCollected(Writer& writer, const ItemCollectedBody& item);

struct PlayerEventBody {
    std::uint16_t itemId = 0;
    std::uint16_t code = 0; // PlayerEventCode, or a gem type above LastPowerupCode
    std::string name;
    std::int16_t ax = 0; // A and B in hundredths
    std::int16_t ay = 0;
    std::int16_t bx = 0;
    std::int16_t by = 0;
};
PlayerEventBody readPlayerEvent(Reader& reader);
void writePlayerEvent(Writer& writer, const PlayerEventBody& event);

struct ItemMovedBody {
    std::uint16_t id = 0;
    std::int16_t x = 0; // hundredths
    std::int16_t y = 0;
};
ItemMovedBody readItemMoved(Reader& reader);
void writeItemMoved(Writer& writer, const ItemMovedBody& item);

// ---- Client-to-server messages, whole datagrams.

Writer pingMessage();
Writer pongMessage();
Writer identifyMessage(const std::string& token);
Writer goodbyeMessage();
Writer chatMessage(const std::string& text);
Writer lobbyListRequest();
Writer joinLobbyRequest(const std::string& lobbyName);
Writer leaveLobbyRequest();
constexpr const char* RosterRequestText = "CURRENT";
Writer rosterRequest();
Writer readyRequest(bool ready);
// x and y are the input direction x 100, each in -100..100.
Writer playerMoveRequest(std::int8_t x, std::int8_t y);
Writer queueJoinRequest(std::int32_t queueType);

} // namespace rz::wire
