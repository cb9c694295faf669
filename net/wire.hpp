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
    Ping = 0,          // none                      none
    Pong = 1,          // none                      i32 check value
    Identify = 16,     // string token              -
    Goodbye = 32,      // none                      -
    Chat = 256,        // string text               string sender, string text
    LobbyList = 4096,  // none                      u16 n, n x (string name, u16 players, bool open)
    LobbyIgnored = 4097, // -                       accepted, nothing read
    JoinLobby = 4098,  // string lobby name         string lobby id
    LeaveLobby = 4099, // none                      none
    Roster = 4100,     // string "CURRENT"          string lobby id, u16 n, n x (string name, u16 user id, bool ready)
    MatchUpdate = 4101, // -                        string lobby id, keyed match-state body
    Ready = 4102,      // bool ready                string lobby id, u8 n, n x (string name, bool ready)
    PlayerMove = 8192, // i8 x, i8 y                string lobby id, string name, u64 seq, i32 x, i32 y, u8 radius,
                       //                           u8 lives, u16 n, n x (u16 key, u32 value), bool docked, u8 progress
    MatchEvent = 8193, // -                         string lobby id, u32 kind, kind body
    PlayerStats = 12288, // -                       u64 user id, statistics body
    QueueJoin = 16384, // i32 queue type            none
    QueueLeave = 16385, // -                        none
};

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
    explicit Reader(const std::vector<std::uint8_t>& bytes) : Reader(bytes.data(), bytes.size()) {}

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
    // True when `count` entries of at least `minimumEntrySize` bytes each could still be held.
    bool canHold(std::size_t count, std::size_t minimumEntrySize) const;

private:
    bool take(std::size_t count);

    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    bool failed = false;
};

} // namespace rz::wire
