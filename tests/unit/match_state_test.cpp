/*
 * Tests rz::ArenaGrid and the item helpers. Cell lookups wrap out-of-range coordinates on both
 * axes, and a resize to the same size keeps the cells and their storage while a new size zeroes
 * them. An empty grid answers 0. Item colours are picked by the non-negative remainder of the type
 * minus FirstGemType.
 */
#include "match/match_state.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ArenaGrid, CellLookupWrapsBothWays)
{
    rz::ArenaGrid grid;
    grid.resize(3, 2);
    for (std::uint32_t index = 0; index < 6; ++index)
        grid.cells[index] = index + 1; // row-major: (x, y) holds y * 3 + x + 1
    struct Case {
        std::int64_t x, y;
        std::uint32_t value;
    };
    // Each negative or overflowing coordinate wraps into range: (-1, -1) becomes (2, 1), holding 1
    // * 3 + 2 + 1 = 6; (4, 3) becomes (1, 1), holding 5; (-7, 5) becomes (2, 1), holding 6.
    const Case cases[] = {{0, 0, 1}, {2, 1, 6}, {3, 0, 1}, {-1, 0, 3}, {-1, -1, 6}, {4, 3, 5}, {-7, 5, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(grid.cell(c.x, c.y), c.value) << c.x << ", " << c.y;
}

TEST(ArenaGrid, SameSizeKeepsCellsNewSizeZeroesThem)
{
    rz::ArenaGrid grid;
    grid.resize(2, 2);
    grid.cells = {1, 2, 3, 4};
    const std::uint32_t* storage = grid.cells.data();
    grid.resize(2, 2);
    EXPECT_EQ(grid.cells, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    // The same data pointer shows that a same-size resize does not reallocate.
    EXPECT_EQ(grid.cells.data(), storage);
    grid.resize(3, 1);
    EXPECT_EQ(grid.cells, (std::vector<std::uint32_t>{0, 0, 0}));
}

TEST(ArenaGrid, AnEmptyGridHasNoCellsAndNoDivision)
{
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{0, 0}, {0, 7}, {7, 0}};
    for (const auto& [width, height] : sizes) {
        rz::ArenaGrid grid;
        grid.resize(4, 4);
        grid.resize(width, height);
        EXPECT_TRUE(grid.empty());
        // On an empty grid any lookup returns 0 instead of taking a remainder by a zero width or
        // height.
        EXPECT_EQ(grid.cell(5, -3), 0u);
    }
}

TEST(Items, ColourIndexIsANonNegativeRemainder)
{
    struct Case {
        std::int32_t type;
        std::size_t index;
    };
    const Case cases[] = {
        {rz::wire::FirstGemType, 0},
        {rz::wire::FirstGemType + 9, 9},
        {rz::wire::FirstGemType + 10, 0},
        {7, 6}, // a powerup: 7 - FirstGemType = -61434, whose non-negative remainder is 6
        {0, 9},
        {-2147483647 - 1, 1}, // computed wide: no overflow below the smallest type
    };
    for (const Case& c : cases)
        EXPECT_EQ(rz::itemColor(c.type), rz::itemColors[c.index]) << c.type;
    // Pins the first palette entry, so a reordered table fails here.
    EXPECT_EQ(rz::itemColors[0], sf::Color(255, 180, 0, 255));
}

TEST(Items, TextureNamesPadTheTypeToTwoDigits)
{
    EXPECT_EQ(rz::itemTextureName(7), "particle/powerup_07");
    EXPECT_EQ(rz::itemTextureName(12), "particle/powerup_12");
    EXPECT_EQ(rz::itemTextureName(61441), "particle/powerup_61441");
}

} // namespace
