/*
 * Writer appends each field big-endian to its byte vector. Reader walks a borrowed buffer by
 * position, and every read first asks take whether the bytes are there; the first refusal sets the
 * sticky failed flag.
 */
#include "net/wire.hpp"

namespace rz::wire {

Writer& Writer::u8(std::uint8_t value)
{
    data.push_back(value);
    return *this;
}

Writer& Writer::u16(std::uint16_t value)
{
    // High byte first: 0x1234 goes out as 0x12 then 0x34.
    data.push_back(static_cast<std::uint8_t>(value >> 8));
    data.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

Writer& Writer::u32(std::uint32_t value)
{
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
    // The prefix is the byte count, so a multi-byte character counts once for each of its bytes.
    u32(static_cast<std::uint32_t>(value.size()));
    data.insert(data.end(), value.begin(), value.end());
    return *this;
}

Reader::Reader(const void* bytes, std::size_t length)
    : data(static_cast<const std::uint8_t*>(bytes))
    , size(bytes ? length : 0)
{
}

bool Reader::take(std::size_t count)
{
    // Written as a subtraction so that a huge count, such as a u32 string length, cannot wrap
    // around; position never exceeds size.
    if (failed || size - position < count) {
        failed = true;
        return false;
    }
    return true;
}

std::uint8_t Reader::u8()
{
    if (!take(1))
        return 0;
    return data[position++];
}

std::uint16_t Reader::u16()
{
    if (!take(2))
        return 0;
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
    const std::uint32_t length = u32();
    // If the length read failed, failed is already set and this call refuses too, giving the empty
    // string.
    if (!take(length))
        return std::string();
    std::string value(reinterpret_cast<const char*>(data + position), length);
    position += length;
    return value;
}

bool Reader::canHold(std::size_t count, std::size_t minimumEntrySize) const
{
    // After a failure, only an empty list fits.
    if (failed)
        return count == 0;
    if (minimumEntrySize == 0)
        return true;
    // Dividing avoids overflow in count times size. Example: with 10 bytes left and entries of at
    // least 3 bytes, up to 3 entries pass.
    return count <= (size - position) / minimumEntrySize;
}

} // namespace rz::wire
