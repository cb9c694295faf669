#pragma once
// The lobby chat on its way from the packet thread to the screen. Anyone who can send us a datagram can send
// chat, and the inbox is drained only while the lobby screen runs, so both ends keep only the newest lines:
// a flood costs a bounded amount of memory and the drawing cost does not grow with it.
#include "protocol/wire.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace rz {

using ChatLine = wire::ChatLine;

// Far more than the lobby screen shows; the oldest line goes when a new one would pass the bound.
constexpr std::size_t MaxChatInboxLines = 256;
constexpr std::size_t MaxChatHistoryLines = 300;

class ChatHistory;

// First in, first out, from the packet thread to the frame loop; appending and draining take one lock.
class ChatInbox {
public:
    void push(ChatLine line);
    // Moves every waiting line, oldest first, to the end of `history`, stamped with `arrivedAt` (seconds of the
    // wall clock); answers how many moved.
    std::size_t drainInto(ChatHistory& history, std::int64_t arrivedAt = 0);
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex inboxMutex;
    std::deque<ChatLine> lines;
};

// Every line shown so far, oldest first, bounded. Frame loop only.
class ChatHistory {
public:
    void append(ChatLine line, std::int64_t arrivedAt = 0);
    std::size_t size() const { return lines.size(); }
    // The newest line is 0, the one before it 1, ...; `age` must be below size().
    const ChatLine& newest(std::size_t age) const { return lines[lines.size() - 1 - age]; }
    // When that line arrived, as given to append.
    std::int64_t arrivedAt(std::size_t age) const { return arrivals[arrivals.size() - 1 - age]; }
    // Up to `count` newest lines, oldest first: what a chat box of `count` rows shows.
    std::vector<ChatLine> newestLines(std::size_t count) const;
    void clear()
    {
        lines.clear();
        arrivals.clear();
    }

private:
    std::deque<ChatLine> lines;
    std::deque<std::int64_t> arrivals; // beside `lines`, one each
};

} // namespace rz
