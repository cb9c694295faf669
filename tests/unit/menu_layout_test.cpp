// The main menu's and statistics screen's layout at three resolutions, and the overlay's and charts' texts.
#include "app/main_menu_layout.hpp"
#include "app/settings.hpp"
#include "app/stats_screen.hpp"
#include "app/status_overlay.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

using Rect = sf::FloatRect;

TEST(MainMenuLayout, EveryScaledSizeIsTruncatedBeforeItIsAdded)
{
    const struct {
        float width, height;
        Rect quit, stats, play, list, card;
        float firstSeparatorY;
    } cases[] = {
        {1920, 1080, {750, 975, 300, 75}, {1100, 975, 300, 75}, {1450, 975, 300, 75}, {750, 80, 1120, 865},
         {50, 80, 600, 970}, 80 + 7 + 48},
        // sx = sy = 4/3: m 66 (not 66.67), so "Quit" sits at 800 + 3 x 66.
        {2560, 1440, {998, 1300, 400, 100}, {1464, 1300, 400, 100}, {1930, 1300, 400, 100},
         {998, 90, 1496, 1170}, {66, 90, 800, 1310}, 90 + 7 + 64},
        // sx = 2/3, sy = 0.948: m 33, bw 200, bh 71, bm 28, lw 400.
        {1280, 1024, {499, 925, 200, 71}, {732, 925, 200, 71}, {965, 925, 200, 71}, {499, 78, 748, 819},
         {33, 78, 400, 918}, 78 + 7 + 48 * (1024.0f / 1080.0f)},
    };
    for (const auto& c : cases) {
        const LayoutScale scale = layoutScaleFor(c.width, c.height);
        const MainMenuLayout layout = mainMenuLayout(c.width, c.height, scale.sx, scale.sy);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + " x " + std::to_string(static_cast<int>(c.height)));
        EXPECT_EQ(layout.quitButton, c.quit);
        EXPECT_EQ(layout.statsButton, c.stats);
        EXPECT_EQ(layout.playButton, c.play);
        EXPECT_EQ(layout.listPanel, c.list);
        EXPECT_EQ(layout.cardPanel, c.card);
        EXPECT_FLOAT_EQ(lobbyRowTop(layout, 1), c.firstSeparatorY);
    }
}

TEST(MainMenuLayout, RowsAreHitOneUnitBelowTheirTopAcrossThePanel)
{
    const MainMenuLayout layout = mainMenuLayout(1920, 1080, 1.0f, 1.0f);
    // Row 0 spans y 88 (inclusive) to 136 (exclusive), x 750 to 1870.
    const struct {
        int x, y;
        std::optional<std::size_t> row;
    } cases[] = {
        {760, 87, std::nullopt}, {760, 88, 0u}, {1869, 135, 0u}, {1870, 100, std::nullopt}, {749, 100, std::nullopt},
        {760, 136, 1u}, {760, 183, 1u}, {760, 184, 2u}, {760, 232, std::nullopt}, // only three rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(lobbyRowAt(layout, 3, c.x, c.y), c.row) << c.x << ", " << c.y;
}

TEST(StatsScreen, ChartsStandAtThreeSixteenthsAndTheMiddle)
{
    EXPECT_EQ(chartCentre(0, 1920, 1080), sf::Vector2f(360, 540));
    EXPECT_EQ(chartCentre(1, 1920, 1080), sf::Vector2f(960, 540));
    EXPECT_EQ(chartCentre(0, 2560, 1440), sf::Vector2f(480, 720));
}

TEST(StatsScreen, PercentTextsHaveExactlyTwoTruncatedDecimals)
{
    const struct {
        double fraction;
        const char* text;
    } cases[] = {
        {0.75, "75.00%"}, {1.0, "100.00%"}, {0.0, "0.00%"}, {0.0705, "7.05%"}, {0.5293, "52.93%"},
        {1.0 - 0.3333, "66.67%"}, {0.123456, "12.34%"}, {0.99999, "99.99%"}, {-0.5, "-50.00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.fraction), c.text) << c.fraction;
}

TEST(StatsScreen, ChartValuesLabelsAndNoData)
{
    StatisticsRecord record;
    record["overall-winrate"].parse("25");
    record["gearlet-winrate"].parse("N/A");
    record["fireball-winrate"].parse("N/A");
    std::array<ChartSpec, 2> charts = buildCharts(record);
    EXPECT_FLOAT_EQ(charts[0].value, 0.25f);
    EXPECT_EQ(charts[0].labels[0], "Wins\n25");
    EXPECT_EQ(charts[0].labels[1], "Losses\n75.00%");
    EXPECT_EQ(charts[1].value, -1.0f);
    EXPECT_EQ(charts[1].labels[0], "Rorezido\nN/A");
    EXPECT_EQ(charts[1].labels[1], "Fireball\nN/A");
    EXPECT_EQ(charts[0].title, "Overall Per-Player Winrate");
    EXPECT_EQ(charts[1].title, "Global Winrate by Role");

    // No data overall: the losses are not "200.00%" but no data too.
    record["overall-winrate"].parse("N/A");
    charts = buildCharts(record);
    EXPECT_EQ(charts[0].labels[1], "Losses\nN/A");

    // A missing key reads as nothing: no arc, and all of it lost.
    StatisticsRecord empty;
    charts = buildCharts(empty);
    EXPECT_EQ(charts[0].value, 0.0f);
    EXPECT_EQ(charts[0].labels[0], "Wins\n");
    EXPECT_EQ(charts[0].labels[1], "Losses\n100.00%");
}

TEST(StatsScreen, A25PercentArcRunsFromTwelveToThreeOClock)
{
    const sf::Vector2f centre(360, 540);
    const sf::VertexArray arc = ringStrip(centre, 240, 84, 5.0f * 0.25f, sf::Color::Green, sf::Color::Yellow);
    ASSERT_EQ(arc.getVertexCount(), 146u);
    EXPECT_NEAR(arc[0].position.x, 360, 0.01);
    EXPECT_NEAR(arc[0].position.y, 300, 0.01);
    EXPECT_NEAR(arc[1].position.y, 540 - 84, 0.01);
    EXPECT_NEAR(arc[144].position.x, 600, 0.05);
    EXPECT_NEAR(arc[144].position.y, 540, 0.05);
    EXPECT_EQ(arc[144].color, sf::Color::Green);
    EXPECT_EQ(arc[145].color, sf::Color::Yellow);
}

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
