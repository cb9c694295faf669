// Per-frame state of the client: mouse phases, frame timer, accent tween, tooltip fade.
#include "app/accent_colour.hpp"
#include "app/frame_state.hpp"
#include "app/frame_timer.hpp"
#include "app/mouse_state.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// advanceMouse takes the new position, turns Pressed into Held and Released into Up, and
// recomputes the motion deltas and scaled coordinates. pressMouseButton and releaseMouseButton set
// a phase directly, with left at index 0 and right at index 1.
TEST(MouseState, ButtonsAdvanceFromPressedToHeldAndFromReleasedToUp)
{
    MouseState state;
    state.scale = 0.5f;
    advanceMouse(state, {100, 40});
    pressMouseButton(state, sf::Mouse::Left);
    releaseMouseButton(state, sf::Mouse::Right);
    EXPECT_EQ(state.buttons[0], ButtonPressed);
    EXPECT_EQ(state.buttons[1], ButtonReleased);

    advanceMouse(state, {130, 30});
    EXPECT_EQ(state.buttons[0], ButtonHeld);
    EXPECT_EQ(state.buttons[1], ButtonUp);
    EXPECT_EQ(state.buttons[2], ButtonUp);
    // The deltas are 130 - 100 = 30 and 30 - 40 = -10, and the scaled values 130 * 0.5 = 65 and 30
    // * 0.5 = 15.
    EXPECT_EQ(state.dx, 30);
    EXPECT_EQ(state.dy, -10);
    // Both axes use the one horizontal ratio, truncated toward zero.
    EXPECT_EQ(state.scaledX, 65);
    EXPECT_EQ(state.scaledY, 15);
    advanceMouse(state, {131, 31});
    // 131 * 0.5 = 65.5 and 31 * 0.5 = 15.5 truncate back to 65 and 15.
    EXPECT_EQ(state.scaledX, 65);
    EXPECT_EQ(state.scaledY, 15);
}

// Extra buttons fall outside indices 0 to 2, so every phase stays Up.
TEST(MouseState, ExtraButtonsLeaveTheStateUnchanged)
{
    MouseState state;
    pressMouseButton(state, sf::Mouse::XButton1);
    releaseMouseButton(state, sf::Mouse::XButton2);
    for (std::int32_t phase : state.buttons)
        EXPECT_EQ(phase, ButtonUp);
}

// The ring holds ringSize entries starting at zero, and the mean divides their sum by that size:
// 0.4 / 40 = 0.01 s, so 100 fps. A mean of zero reports 0 fps rather than an infinite rate.
TEST(FrameTimer, ReportsZeroUntilAFrameIsRecordedThenTheMeanOverFortyFrames)
{
    FrameTimer timer;
    EXPECT_EQ(timer.framesPerSecond(), 0.0f);
    timer.record(0.4f); // one entry, 39 zeros: mean 0.01 s
    EXPECT_NEAR(timer.meanFrameSeconds(), 0.01f, 1e-6f);
    EXPECT_NEAR(timer.framesPerSecond(), 100.0f, 0.01f);
    for (int i = 0; i < FrameTimer::ringSize; ++i)
        timer.record(1.0f / 50.0f); // the ring wraps: only the last 40 count
    EXPECT_NEAR(timer.framesPerSecond(), 50.0f, 0.01f);
    for (int i = 0; i < FrameTimer::ringSize; ++i)
        timer.record(0.0f);
    EXPECT_EQ(timer.framesPerSecond(), 0.0f);
}

TEST(AccentColour, EasesATwelfthPerFrameAndSnapsWithinOneHundredth)
{
    AccentColour accent;
    // defaultRankColour gives a target of 0, 96, 204 for the three channels.
    accent.aimAtRankColour(defaultRankColour);
    EXPECT_FLOAT_EQ(accent.target[0], 0.0f);
    EXPECT_FLOAT_EQ(accent.target[1], 96.0f);
    EXPECT_FLOAT_EQ(accent.target[2], 204.0f);
    accent.step();
    // Each step closes a twelfth of the remaining gap: 96 / 12 = 8 and 204 / 12 = 17.
    EXPECT_FLOAT_EQ(accent.current[1], 8.0f);
    EXPECT_FLOAT_EQ(accent.current[2], 17.0f);
    int frames = 1;
    // The frame cap stops the loop if the value only approaches the target and never snaps to it.
    while ((accent.current[1] != 96.0f || accent.current[2] != 204.0f) && frames < 1000) {
        accent.step();
        ++frames;
    }
    EXPECT_LT(frames, 1000) << "never snapped to the target";
    EXPECT_EQ(accent.colour(), sf::Color(0, 96, 204));
}

TEST(Tooltip, FadesInWhileHoveredAndOutAfterwards)
{
    // advanceTooltip moves alpha one frame and returns whether the popup should be drawn.
    Tooltip tooltip;
    EXPECT_FALSE(advanceTooltip(tooltip)); // never shown: no popup
    tooltip.hovered = true;
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(advanceTooltip(tooltip));
    EXPECT_FLOAT_EQ(tooltip.alpha, 1.0f);
    tooltip.hovered = false;
    int shown = 0;
    while (advanceTooltip(tooltip))
        ++shown;
    // The fade-out must take 10 or 11 drawn frames and end at exactly zero alpha.
    EXPECT_GE(shown, 10);
    EXPECT_LE(shown, 11);
    EXPECT_EQ(tooltip.alpha, 0.0f);
}

} // namespace
} // namespace rz
