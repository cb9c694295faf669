// The status overlay's texts and its reconnect spinner.
#include "app/status_overlay.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(StatusOverlay, PingAndFrameRateTexts)
{
    EXPECT_EQ(pingText(true, 47.8f), "Ping: 47ms");
    EXPECT_EQ(pingText(true, 0.0f), "Ping: 0ms");
    EXPECT_EQ(pingText(false, 47.8f), "Disconnected");
    EXPECT_EQ(frameRateText(59.6f), "60 fps");
    EXPECT_EQ(frameRateText(59.4f), "59 fps");
    EXPECT_EQ(frameRateText(0.0f), "0 fps");
}

TEST(StatusOverlay, SpinnerSweepsEveryTwoSecondsAndCyclesColoursEachSecond)
{
    const struct {
        std::int64_t milliseconds;
        float sweep;
        int colour; // team colour index
    } cases[] = {
        {0, -1.0f, 2},    {500, -0.5f, 2},   {1500, 0.5f, 3},  {1999, 0.999f, 3}, {2000, -1.0f, 4},
        {3000, 0.0f, 1},  {4000, -1.0f, 2},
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
    EXPECT_EQ(spinnerColour(spinnerPhase(500)), sf::Color(0, 80, 255));  // Blue first
    EXPECT_EQ(spinnerColour(spinnerPhase(1500)), sf::Color(255, 0, 0)); // then Red
}

} // namespace
} // namespace rz
