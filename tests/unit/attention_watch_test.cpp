// What calls the player back: a placement from the queue, a countdown that starts, a match that starts.
#include "app/attention.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The table's rows run in order against the one watch built above, so each row is judged against
// the row before it. An alert comes only on the frame where the placement count rises or the
// countdown or running flag turns on.
TEST(AttentionWatch, EachStartCallsOnceAndTheFirstFrameOnlyLooks)
{
    AttentionWatch watch;
    // The first call sees four placements with both flags already set and gives no alert, because
    // it only records the starting point.
    EXPECT_FALSE(watch.advance(4, true, true)) << "what the first frame sees was there before";
    EXPECT_FALSE(watch.advance(4, true, true));

    const struct {
        const char* what;
        std::uint32_t placements;
        bool countdown;
        bool running;
        bool alert;
    } frames[] = {
        {"the countdown and the match end", 4, false, false, false},
        {"placed from the queue", 5, false, false, true},
        {"nothing new", 5, false, false, false},
        {"the countdown starts", 5, true, false, true},
        {"the countdown goes on", 5, true, false, false},
        {"the match starts as the countdown ends", 5, false, true, true},
        {"the match goes on", 5, false, true, false},
        {"back in the lobby", 5, false, false, false},
    };
    // For example, row two raises placements from 4 to 5 and alerts, while row three stays at 5
    // and does not. Row six drops the countdown and sets running in the same frame, and that still
    // counts as one start.
    for (const auto& frame : frames)
        EXPECT_EQ(watch.advance(frame.placements, frame.countdown, frame.running), frame.alert) << frame.what;
}

} // namespace
} // namespace rz
