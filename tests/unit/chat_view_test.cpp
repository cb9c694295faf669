// Scrolling back through the chat, the "new messages" marker, and calling back sent lines.
#include "app/chat_view.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The offset counts lines back from the newest one. The unseen flag marks lines that arrived while
// the view was scrolled back.
TEST(ChatScroll, FollowsTheNewestUntilScrolledBackThenStaysOnItsLines)
{
    ChatScroll scroll;
    scroll.linesArrived(5);
    EXPECT_EQ(scroll.offset, 0u);
    EXPECT_FALSE(scroll.unseen) << "a view at the newest line just follows";

    // 40 lines in 10 rows: at most 30 back.
    scroll.scroll(12, 40, 10);
    EXPECT_EQ(scroll.offset, 12u);
    scroll.linesArrived(3);
    // While scrolled back, each arriving line adds one to the offset: 12 + 3 = 15.
    EXPECT_EQ(scroll.offset, 15u) << "the same lines stay in view";
    EXPECT_TRUE(scroll.unseen);

    scroll.scroll(100, 43, 10);
    // With 43 lines and 10 rows the limit is 43 - 10 = 33, so a request for 100 stops there.
    EXPECT_EQ(scroll.offset, 33u) << "no further back than the oldest line";
    scroll.scroll(-20, 43, 10);
    // 33 - 20 = 13. The next -20 would go below zero and is held at 0, and reaching 0 clears the
    // marker.
    EXPECT_EQ(scroll.offset, 13u);
    EXPECT_TRUE(scroll.unseen) << "not yet at the end";
    scroll.scroll(-20, 43, 10);
    EXPECT_EQ(scroll.offset, 0u);
    EXPECT_FALSE(scroll.unseen) << "scrolling down to the end clears the marker";

    scroll.scroll(5, 43, 10);
    scroll.linesArrived(1);
    // toEnd resets both the offset and the marker, even with a line just arrived while scrolled
    // back.
    scroll.toEnd();
    EXPECT_EQ(scroll.offset, 0u);
    EXPECT_FALSE(scroll.unseen);
}

TEST(ChatScroll, AShorterHistoryPullsTheViewBack)
{
    ChatScroll scroll;
    // 25 is within the 30 allowed for 40 lines. Two arrivals make it 27, and clamp(20, 10) then
    // allows at most 20 - 10 = 10.
    scroll.scroll(25, 40, 10);
    scroll.linesArrived(2);
    scroll.clamp(20, 10); // lines hidden by a mute
    EXPECT_EQ(scroll.offset, 10u);
    // With 8 lines and 10 rows nothing can scroll, so the offset becomes 0 and the marker clears.
    scroll.clamp(8, 10);
    EXPECT_EQ(scroll.offset, 0u);
    EXPECT_FALSE(scroll.unseen);
    scroll.scroll(3, 8, 10);
    EXPECT_EQ(scroll.offset, 0u) << "all lines fit: nothing to scroll";
}

TEST(SentChatRecall, UpAndDownWalkTheSentLinesAndComeBackToWhatWasTyped)
{
    SentChatRecall recall;
    // With no history, older returns the typed text unchanged.
    EXPECT_EQ(recall.older("typing"), "typing") << "nothing sent yet";
    recall.remember("one");
    recall.remember("two");
    recall.remember("three");
    // The first step back keeps "half a" as the draft, and stepping newer past the newest line
    // gives it back.
    EXPECT_EQ(recall.older("half a"), "three");
    EXPECT_EQ(recall.older("three"), "two");
    EXPECT_EQ(recall.older("two"), "one");
    EXPECT_EQ(recall.older("one"), "one") << "stays at the oldest";
    EXPECT_EQ(recall.newer("one"), "two");
    EXPECT_EQ(recall.newer("two"), "three");
    EXPECT_EQ(recall.newer("three"), "half a") << "past the newest: the line being typed";
    EXPECT_EQ(recall.newer("half a"), "half a");

    for (int i = 0; i < 30; ++i)
        recall.remember("line " + std::to_string(i));
    // 3 + 30 = 33 lines were remembered, and the history holds only Kept of them, dropping the
    // oldest first.
    EXPECT_EQ(recall.size(), SentChatRecall::Kept);
    std::string shown;
    // Forty steps back from an empty draft run past the oldest kept line and then stay on it.
    for (std::size_t i = 0; i < 40; ++i)
        shown = recall.older(shown);
    EXPECT_EQ(shown, "line 10") << "the oldest of the last twenty";
}

} // namespace
} // namespace rz
