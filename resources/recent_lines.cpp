/*
 * Keeps a fixed ring of truncated lines: push copies a line into slot pushed % Capacity and then
 * publishes the new count, and writeTo walks the last Capacity indices by that count.
 */
#include "resources/recent_lines.hpp"

#include <algorithm>
#include <cstring>

#include <unistd.h>

namespace rz {

namespace {
void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}
}

void RecentLines::push(const std::string& line)
{
    const std::size_t index = pushed.load(std::memory_order_relaxed);
    const std::size_t slot = index % Capacity;
    std::size_t length = std::min(line.size(), LineBytes);
    std::memcpy(lines[slot], line.data(), length);
    // A 300-byte line keeps its first 237 bytes, followed by "...".
    if (line.size() > LineBytes) {
        std::memcpy(lines[slot] + LineBytes - 3, "...", 3);
        length = LineBytes;
    }
    lengths[slot] = length;
    pushed.store(index + 1, std::memory_order_release);
}

void RecentLines::writeTo(int fd) const
{
    const std::size_t total = pushed.load(std::memory_order_acquire);
    const std::size_t first = total > Capacity ? total - Capacity : 0;
    for (std::size_t index = first; index < total; ++index) {
        const std::size_t slot = index % Capacity;
        writeAll(fd, lines[slot], std::min(lengths[slot], LineBytes));
        writeAll(fd, "\n", 1);
    }
}

std::size_t RecentLines::size() const
{
    return std::min(pushed.load(std::memory_order_acquire), Capacity);
}

void RecentLines::clear()
{
    // Only the count is reset; the old bytes stay until they are overwritten.
    pushed.store(0, std::memory_order_release);
}

} // namespace rz
