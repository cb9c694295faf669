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

void ChatInbox::drainInto(ChatHistory& history)
{
    std::lock_guard<std::mutex> lock(inboxMutex);
    while (!lines.empty()) {
        history.append(std::move(lines.front()));
        lines.pop_front();
    }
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

void ChatHistory::append(ChatLine line)
{
    if (lines.size() >= MaxChatHistoryLines)
        lines.pop_front();
    lines.push_back(std::move(line));
}

std::vector<ChatLine> ChatHistory::newestLines(std::size_t count) const
{
    const std::size_t shown = std::min(count, lines.size());
    return std::vector<ChatLine>(lines.end() - static_cast<std::ptrdiff_t>(shown), lines.end());
}

} // namespace rz
