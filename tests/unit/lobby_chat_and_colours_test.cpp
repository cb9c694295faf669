// The chat's two bounded queues and the slot colours' fade, without threads or sockets.
#include "net/chat_log.hpp"
#include "net/slot_colours.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rz {
namespace {

// Sender "sN" and text "tN" let the assertions tell a line's age from its number alone.
ChatLine line(int number)
{
    return {"s" + std::to_string(number), "t" + std::to_string(number)};
}

TEST(Chat, TheInboxDrainsOldestFirstIntoTheHistory)
{
    ChatInbox inbox;
    ChatHistory history;
    history.append(line(0));
    inbox.push(line(1));
    inbox.push(line(2));
    // drainInto appends the queued lines to the history oldest first and empties the inbox.
    // newest(0) is therefore "s2" and newest(2) is the "t0" appended before them. newestLines(n)
    // returns the last n lines in order of arrival and stops at the history's size, so asking for
    // 10 gives 3.
    inbox.drainInto(history);
    EXPECT_EQ(inbox.size(), 0u);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.newest(0).sender, "s2");
    EXPECT_EQ(history.newest(2).text, "t0");
    const std::vector<ChatLine> shown = history.newestLines(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].sender, "s1");
    EXPECT_EQ(shown[1].sender, "s2");
    EXPECT_EQ(history.newestLines(10).size(), 3u);
}

TEST(Chat, AFloodKeepsOnlyTheNewestLinesAtBothEnds)
{
    ChatInbox inbox;
    ChatHistory history;
    // Pushes past the inbox's bound. The oldest lines are dropped, so the survivors run from "s"
    // of 10000 - MaxChatInboxLines up to "s9999".
    for (int number = 0; number < 10000; ++number)
        inbox.push(line(number));
    EXPECT_EQ(inbox.size(), MaxChatInboxLines);
    inbox.drainInto(history);
    EXPECT_EQ(history.size(), MaxChatInboxLines);
    EXPECT_EQ(history.newest(0).sender, "s9999");
    EXPECT_EQ(history.newest(MaxChatInboxLines - 1).sender, "s" + std::to_string(10000 - MaxChatInboxLines));

    // The history has its own bound. After 5000 more lines the newest is 20000 + 4999, "s24999",
    // and the oldest kept is MaxChatHistoryLines lines back.
    for (int number = 0; number < 5000; ++number)
        history.append(line(20000 + number));
    EXPECT_EQ(history.size(), MaxChatHistoryLines);
    EXPECT_EQ(history.newest(0).sender, "s24999");
    EXPECT_EQ(history.newest(MaxChatHistoryLines - 1).sender, "s" + std::to_string(25000 - MaxChatHistoryLines));
}

TEST(SlotColours, EachStepMovesATwelfthAndSnapsWithinAHundredth)
{
    // fadeComponent moves a twelfth of the gap and snaps to the target when the moved value is
    // within 0.01. From 139.995 the step lands about 0.0046 short, so it snaps to 140. From 139.9
    // it lands about 0.092 short and does not snap.
    const struct {
        float current, target, expected;
    } steps[] = {
        {0.0f, 140.0f, 140.0f / 12.0f},
        {140.0f, 0.0f, 140.0f - 140.0f / 12.0f},
        {139.995f, 140.0f, 140.0f}, // already within 0.01 after the move
        {139.9f, 140.0f, 139.9f + 0.1f / 12.0f},
        {255.0f, 255.0f, 255.0f},
    };
    for (const auto& step : steps)
        EXPECT_FLOAT_EQ(fadeComponent(step.current, step.target), step.expected)
            << step.current << " -> " << step.target;

    // The frame cap ends the loop even if the snap never happens, so a failure shows up as an
    // assertion rather than a hang.
    float component = 0.0f;
    int frames = 0;
    while (component != 255.0f && frames < 1000) {
        component = fadeComponent(component, 255.0f);
        ++frames;
    }
    EXPECT_EQ(component, 255.0f);
    EXPECT_LT(frames, 120); // reaches the target exactly within about two seconds of frames
}

TEST(SlotColours, JoiningFadesEveryCardFromBlackToGreyAndBlackeningCoversBothRows)
{
    SlotColours colours;
    colours.setReadyTarget(1, ReadyIndicatorOn);
    colours.setCardTarget(4, SlotRgb{1.0f, 2.0f, 3.0f});
    // startJoining sets every card's target to grey and its current colour to black, so each card
    // fades in from black. Targets already set on ready indicators are kept.
    colours.startJoining();
    SlotColourSet set = colours.snapshot();
    for (const FadingColour& card : set.cards) {
        EXPECT_EQ(card.target, SlotJoiningGrey);
        EXPECT_EQ(card.current, SlotBlack);
    }
    EXPECT_EQ(set.readyIndicators[1].target, ReadyIndicatorOn);

    // blackenFrom(1) sets the card and ready-indicator targets to black for every slot from 1 up;
    // slot 0 keeps its grey.
    colours.blackenFrom(1);
    colours.setCardTarget(7, SlotJoiningGrey); // no slot 7: ignored
    // fade() advances every colour by one step. Slot 0's red channel therefore moves from black's
    // 0 a twelfth of the way toward grey's 140.
    set = colours.fade();
    EXPECT_EQ(set.cards[0].target, SlotJoiningGrey);
    EXPECT_FLOAT_EQ(set.cards[0].current.r, 140.0f / 12.0f);
    for (std::size_t slot = 1; slot < LobbySlotCount; ++slot) {
        EXPECT_EQ(set.cards[slot].target, SlotBlack) << slot;
        EXPECT_EQ(set.readyIndicators[slot].target, SlotBlack) << slot;
    }
}

} // namespace
} // namespace rz
