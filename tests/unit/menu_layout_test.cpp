// The main menu's layout at three resolutions.
#include "app/main_menu_layout.hpp"
#include "app/queue_time.hpp"
#include "app/settings.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

using Rect = sf::FloatRect;

TEST(MainMenuLayout, EveryScaledSizeIsTruncatedBeforeItIsAdded)
{
    // One resolution in two rows: the three buttons, then the two panels and the first separator.
    // clang-format off
    const struct {
        float width, height;
        Rect quit, stats, play, list, card;
        float firstSeparatorY;
    } cases[] = {
        // w     h      quit                    stats                   play
        //              list                    card                    first separator
        {1920, 1080, {750, 975, 300, 75},   {1100, 975, 300, 75},   {1450, 975, 300, 75},
                     {750, 80, 1120, 865},  {50, 80, 600, 970},     80 + 7 + 48},
        // sx = sy = 4/3: m 66 (not 66.67), so "Quit" sits at 800 + 3 x 66.
        {2560, 1440, {998, 1300, 400, 100}, {1464, 1300, 400, 100}, {1930, 1300, 400, 100},
                     {998, 90, 1496, 1170}, {66, 90, 800, 1310},    90 + 7 + 64},
        // sx = 2/3, sy = 0.948: m 33, bw 200, bh 71, bm 28, lw 400.
        {1280, 1024, {499, 925, 200, 71},   {732, 925, 200, 71},    {965, 925, 200, 71},
                     {499, 78, 748, 819},   {33, 78, 400, 918},     78 + 7 + 48 * (1024.0f / 1080.0f)},
    };
    // clang-format on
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
        {760, 87, std::nullopt}, {760, 88, 0u},  {1869, 135, 0u}, {1870, 100, std::nullopt}, {749, 100, std::nullopt},
        {760, 136, 1u},          {760, 183, 1u}, {760, 184, 2u},  {760, 232, std::nullopt}, // only three rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(lobbyRowAt(layout, 3, c.x, c.y), c.row) << c.x << ", " << c.y;
}

TEST(QueueTime, MinutesAndSecondsThenHours)
{
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "0:00"},       {3, "0:03"},       {59, "0:59"},
                 {60, "1:00"},      {754, "12:34"},    {3599, "59:59"},
                 {3600, "1:00:00"}, {3661, "1:01:01"}, {36000 + 5, "10:00:05"},
                 {-4, "0:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(queueTimeText(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace rz
