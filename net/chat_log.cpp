/*
 * Packet thread pushes into a locked inbox; the frame loop drains it in order into the history,
 * which keeps lines and arrival stamps in two parallel deques. Each side drops its oldest entry
 * before adding at its bound.
 */
#include "net/chat_log.hpp"

#include <algorithm>

namespace rz {

void ChatInbox::push(ChatLine line)
{
    std::lock_guard<std::mutex> lock(inboxMutex);
    if (lines.size() >= MaxChatInboxLines)
        lines.pop_front();
    lines.push_back(std::move(line));
}

std::size_t ChatInbox::drainInto(ChatHistory& history, std::int64_t arrivedAt)
{
    std::lock_guard<std::mutex> lock(inboxMutex);
    // Counted before the loop empties the deque; the lock covers the whole drain.
    const std::size_t moved = lines.size();
    while (!lines.empty()) {
        history.append(std::move(lines.front()), arrivedAt);
        lines.pop_front();
    }
    return moved;
}

std::size_t ChatInbox::size() const
{
    std::lock_guard<std::mutex> lock(inboxMutex);
    return lines.size();
}

void ChatInbox::clear()
{
    std::lock_guard<std::mutex> lock(inboxMutex);
    lines.clear();
}

void ChatHistory::append(ChatLine line, std::int64_t arrivedAt)
{
    // Trimmed together, so arrivals[i] still stamps lines[i].
    if (lines.size() >= MaxChatHistoryLines) {
        lines.pop_front();
        arrivals.pop_front();
    }
    lines.push_back(std::move(line));
    arrivals.push_back(arrivedAt);
}

std::vector<ChatLine> ChatHistory::newestLines(std::size_t count) const
{
    const std::size_t shown = std::min(count, lines.size());
    return std::vector<ChatLine>(lines.end() - static_cast<std::ptrdiff_t>(shown), lines.end());
}

} // namespace rz
