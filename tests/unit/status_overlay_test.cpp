// The status overlay's texts and its reconnect spinner.
#include "app/status_overlay.hpp"

#include "app/connection_notice.hpp"
#include "app/link_quality_display.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(StatusOverlay, PingAndFrameRateTexts)
{
    // pingText drops the fraction (47.8 shows 47) and ignores the ping when not connected, while
    // frameRateText rounds to the nearest (59.6 shows 60, 59.4 shows 59).
    EXPECT_EQ(pingText(true, 47.8f), "Ping: 47ms");
    EXPECT_EQ(pingText(true, 0.0f), "Ping: 0ms");
    EXPECT_EQ(pingText(false, 47.8f), "Disconnected");
    EXPECT_EQ(frameRateText(59.6f), "60 fps");
    EXPECT_EQ(frameRateText(59.4f), "59 fps");
    EXPECT_EQ(frameRateText(0.0f), "0 fps");
}

TEST(StatusOverlay, SpinnerSweepsEveryTwoSecondsAndCyclesColoursEachSecond)
{
    // The cases fit sweep = (ms mod 2000) / 1000 - 1 and colour = (floor(ms / 1000) + 1) mod 4 + 1
    // with floored division: -1500 ms gives floor -2, then -1 mod 4 = 3, colour 4, and a remainder
    // of 500, sweep -0.5; 2 147 484 148 ms leaves 148, sweep -0.852.
    const struct {
        std::int64_t milliseconds;
        float sweep;
        int colour; // team colour index
    } cases[] = {
        {0, -1.0f, 2},
        {500, -0.5f, 2},
        {1500, 0.5f, 3},
        {1999, 0.999f, 3},
        {2000, -1.0f, 4},
        {3000, 0.0f, 1},
        {4000, -1.0f, 2},
        // Past 24.8 days a 32-bit millisecond count goes negative; the 64-bit one keeps cycling.
        {2'147'483'648LL + 500, -0.852f, static_cast<int>(((2'147'483'648LL + 1500) / 1000) % 4) + 1},
        {-1500, -0.5f, 4}, // a clock before its start still names a colour
    };
    for (const auto& c : cases) {
        const SpinnerPhase phase = spinnerPhase(c.milliseconds);
        EXPECT_NEAR(phase.sweep, c.sweep, 0.001) << c.milliseconds;
        EXPECT_EQ(phase.colourIndex, c.colour) << c.milliseconds;
        EXPECT_GE(phase.colourIndex, 1);
        EXPECT_LE(phase.colourIndex, 4);
    }
    // Colour index 2, reached at 500 ms, and index 3, reached at 1500 ms, map to these fixed
    // colours.
    EXPECT_EQ(spinnerColour(spinnerPhase(500)), sf::Color(0, 80, 255)); // Blue first
    EXPECT_EQ(spinnerColour(spinnerPhase(1500)), sf::Color(255, 0, 0)); // then Red
}

} // namespace
} // namespace rz

namespace rz {
namespace {

TEST(StatusOverlay, LinkQualityLineAndWarningLevels)
{
    // Jitter is rounded to whole milliseconds (3.4 to 3, 12.6 to 13); a negative loss leaves the
    // loss part out.
    EXPECT_EQ(linkQualityText(3.4f, 50), "jitter 3 ms  loss 50%");
    EXPECT_EQ(linkQualityText(12.6f, 0), "jitter 13 ms  loss 0%");
    EXPECT_EQ(linkQualityText(0.0f, -1), "jitter 0 ms"); // too few Pings for a loss yet

    // The cases bound the levels: Good up to 100 ms and 4 % loss, Strained above 100 ms or from 5
    // %, Poor above 200 ms or from 20 %; a loss of -1 counts as no loss.
    const struct {
        float ping;
        std::int32_t loss;
        LinkLevel level;
    } cases[] = {
        {100.0f, 4, LinkLevel::Good},      {100.5f, 0, LinkLevel::Strained}, {20.0f, 5, LinkLevel::Strained},
        {200.0f, 19, LinkLevel::Strained}, {200.5f, 0, LinkLevel::Poor},     {20.0f, 20, LinkLevel::Poor},
        {20.0f, -1, LinkLevel::Good},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkLevel(c.ping, c.loss), c.level) << c.ping << " ms, " << c.loss << " %";
    EXPECT_EQ(linkLevelColour(LinkLevel::Good), sf::Color::White);
    EXPECT_NE(linkLevelColour(LinkLevel::Strained), linkLevelColour(LinkLevel::Poor));
}

TEST(StatusOverlay, ConnectionUnstableOnlyInARunningMatchAfterHalfASecond)
{
    // The second argument must be strictly over 0.5, and with the first argument false the answer
    // is false however long it has been.
    EXPECT_FALSE(connectionUnstable(true, 0.5));
    EXPECT_TRUE(connectionUnstable(true, 0.51));
    EXPECT_FALSE(connectionUnstable(false, 3.0));
}

} // namespace
} // namespace rz
