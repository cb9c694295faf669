// The statistics screen's chart layout and texts.
#include "app/stats_screen.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(StatsScreen, ChartsStandAtThreeSixteenthsAndTheMiddle)
{
    // chartCentre puts chart 0 at three sixteenths of the width and chart 1 at half of it, both at
    // half the height: 1920 * 3 / 16 = 360, 1920 / 2 = 960, 1080 / 2 = 540, and on 2560 x 1440
    // chart 0 lands at 480, 720.
    EXPECT_EQ(chartCentre(0, 1920, 1080), sf::Vector2f(360, 540));
    EXPECT_EQ(chartCentre(1, 1920, 1080), sf::Vector2f(960, 540));
    EXPECT_EQ(chartCentre(0, 2560, 1440), sf::Vector2f(480, 720));
}

TEST(StatsScreen, PercentTextsHaveExactlyTwoTruncatedDecimals)
{
    // percentText cuts the digits instead of rounding: 0.123456 gives 12.34 and 0.99999 gives
    // 99.99, not 100.00; 0.0705 and 1 - 0.3333 are held to the digits written even though their
    // products with 100 may not be exact in binary; a negative fraction keeps its sign.
    const struct {
        double fraction;
        const char* text;
    } cases[] = {
        {0.75, "75.00%"},         {1.0, "100.00%"},     {0.0, "0.00%"},      {0.0705, "7.05%"}, {0.5293, "52.93%"},
        {1.0 - 0.3333, "66.67%"}, {0.123456, "12.34%"}, {0.99999, "99.99%"}, {-0.5, "-50.00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.fraction), c.text) << c.fraction;
}

TEST(StatsScreen, ChartValuesLabelsAndNoData)
{
    // An overall text of "25" gives an arc value of 0.25; the wins label shows the stored text as
    // it is, while the losses label is percentText of 1 - 0.25. Two "N/A" role keys give the role
    // chart the value -1 and "N/A" in both labels.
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
    // Parsing into the same record entry replaces its earlier "25".
    charts = buildCharts(record);
    EXPECT_EQ(charts[0].labels[1], "Losses\nN/A");

    // A missing key reads as nothing: no arc, and all of it lost.
    StatisticsRecord empty;
    // A record without keys reads as 0 for the arc and an empty wins text, so the losses come out
    // as 1 - 0 = 100.00%.
    charts = buildCharts(empty);
    EXPECT_EQ(charts[0].value, 0.0f);
    EXPECT_EQ(charts[0].labels[0], "Wins\n");
    EXPECT_EQ(charts[0].labels[1], "Losses\n100.00%");
}

TEST(StatsScreen, A25PercentArcRunsFromTwelveToThreeOClock)
{
    const sf::Vector2f centre(360, 540);
    // The strip alternates outer and inner vertices, 146 in all: vertex 0 is 240 above the centre
    // at y 300, vertex 1 is 84 above it, and vertex 144 is 240 to the right at (600, 540); even
    // vertices take the first colour and odd ones the second.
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

} // namespace
} // namespace rz
