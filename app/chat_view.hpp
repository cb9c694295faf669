#pragma once
// How the player moves through the lobby chat: how far the view is scrolled back, whether lines arrived out of
// sight, and the lines this client sent, to call back with Up and Down. Plain state, frame loop only.
#include <cstddef>
#include <deque>
#include <string>

namespace rz {

struct ChatScroll {
    std::size_t offset = 0; // shown lines below the view's bottom row; 0 follows the newest line
    bool unseen = false;    // lines arrived while scrolled back: the "new messages" marker

    // `count` new shown lines: a view scrolled back stays on the lines it shows, and marks them unseen.
    void linesArrived(std::size_t count);
    // By `lines` (positive: back to older lines) within what `shownCount` lines in `rows` rows allow; reaching
    // the newest line clears the marker.
    void scroll(long lines, std::size_t shownCount, std::size_t rows);
    void toEnd();
    // After lines left the history or were hidden: never further back than there is to show.
    void clamp(std::size_t shownCount, std::size_t rows);
};

// The last lines sent, newest last. Up walks back through them, Down forward again and, past the newest, to
// what was being typed before the first Up.
class SentChatRecall {
public:
    static constexpr std::size_t Kept = 20;

    void remember(const std::string& line);
    // The line to put in the input for Up; `typing` is kept when the walk starts. Unchanged at the oldest.
    std::string older(const std::string& typing);
    // The line for Down; `typing` itself when not walking.
    std::string newer(const std::string& typing);
    std::size_t size() const { return lines.size(); }

private:
    std::deque<std::string> lines;
    long position = -1; // lines back from the newest while walking; -1 when not
    std::string draft;  // the input as it was when the walk began
};

} // namespace rz
