/*
 * Keeps the chat's scroll offset and its unseen marker consistent as lines arrive or the player
 * scrolls. Walks a bounded list of sent lines for Up and Down. The offset counts lines back from
 * the newest, so raising it when lines arrive keeps a scrolled-back view on the same lines.
 */
#include "app/chat_view.hpp"

#include <algorithm>

namespace rz {

void ChatScroll::linesArrived(std::size_t count)
{
    if (offset == 0 || count == 0)
        return;
    offset += count;
    unseen = true;
}

void ChatScroll::scroll(long lines, std::size_t shownCount, std::size_t rows)
{
    const long next = static_cast<long>(offset) + lines;
    // A negative sum stops at 0 instead of wrapping in the cast: offset 2 scrolled by -5 gives 0.
    offset = static_cast<std::size_t>(std::max(0L, next));
    clamp(shownCount, rows);
    if (offset == 0)
        unseen = false;
}

void ChatScroll::toEnd()
{
    offset = 0;
    unseen = false;
}

void ChatScroll::clamp(std::size_t shownCount, std::size_t rows)
{
    // With 30 shown lines in 10 rows the view goes back at most 20; with fewer lines than rows it
    // stays at 0.
    const std::size_t furthest = shownCount > rows ? shownCount - rows : 0;
    offset = std::min(offset, furthest);
    if (offset == 0)
        unseen = false;
}

void SentChatRecall::remember(const std::string& line)
{
    if (lines.size() >= Kept)
        lines.pop_front();
    lines.push_back(line);
    // Sending ends any walk, so the next Up starts again at the newest line.
    position = -1;
    draft.clear();
}

std::string SentChatRecall::older(const std::string& typing)
{
    if (lines.empty())
        return typing;
    if (position < 0)
        draft = typing;
    // With 3 lines, position runs 0, 1, 2, and more presses of Up stay at 2.
    position = std::min(position + 1, static_cast<long>(lines.size()) - 1);
    return lines[lines.size() - 1 - static_cast<std::size_t>(position)];
}

std::string SentChatRecall::newer(const std::string& typing)
{
    if (position < 0)
        return typing;
    --position;
    if (position < 0)
        return draft;
    return lines[lines.size() - 1 - static_cast<std::size_t>(position)];
}

} // namespace rz
