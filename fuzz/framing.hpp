#pragma once
// How a fuzz input carries several datagrams: each record is a small header and a big-endian u16 length,
// then that many bytes (fewer when the input ends first). The corpus recorder writes the same framing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rz::fuzz {

struct Record {
    std::uint8_t sender = 0; // server target: which of a few peers sent it
    std::uint8_t ticks = 0;  // server target: logic ticks to run before it arrives
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// Client target: records are [u16 length][bytes]. Server target: [u8 sender][u8 ticks][u16 length][bytes].
class RecordReader {
public:
    RecordReader(const std::uint8_t* data, std::size_t size, bool withPeerHeader)
        : data(data)
        , size(size)
        , withPeerHeader(withPeerHeader)
    {
    }

    bool next(Record& record)
    {
        const std::size_t header = withPeerHeader ? 4 : 2;
        if (size - position < header)
            return false;
        record = Record{};
        if (withPeerHeader) {
            record.sender = data[position++];
            record.ticks = data[position++];
        }
        const std::size_t length = static_cast<std::size_t>(data[position] << 8 | data[position + 1]);
        position += 2;
        record.bytes = data + position;
        record.size = length < size - position ? length : size - position;
        position += record.size;
        return true;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    bool withPeerHeader;
    std::size_t position = 0;
};

inline void appendRecord(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes)
{
    out.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

inline void appendPeerRecord(std::vector<std::uint8_t>& out, std::uint8_t sender, std::uint8_t ticks,
                             const std::vector<std::uint8_t>& bytes)
{
    out.push_back(sender);
    out.push_back(ticks);
    appendRecord(out, bytes);
}

} // namespace rz::fuzz
