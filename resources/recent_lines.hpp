#pragma once
// The last console lines, kept for a crash report. The crash handler reads them while the crashing thread may
// hold any lock, so the ring lives in fixed arrays that are written in place and read without locking: a line
// being written at the moment of the crash may come out torn, never out of bounds.
#include <atomic>
#include <cstddef>
#include <string>

namespace rz {

class RecentLines {
public:
    static constexpr std::size_t Capacity = 200;
    static constexpr std::size_t LineBytes = 240; // longer lines are cut and end in "..."

    // One writer at a time (the console log's lock).
    void push(const std::string& line);
    // Writes the kept lines, oldest first, each ended by '\n'. Async-signal-safe (write only).
    void writeTo(int fd) const;
    std::size_t size() const;
    void clear();

private:
    char lines[Capacity][LineBytes] = {};
    std::size_t lengths[Capacity] = {};
    std::atomic<std::size_t> pushed{0}; // lines pushed so far; the slot of line n is n % Capacity
};

} // namespace rz
