/*
 * Checks uncoveredPieces, which takes a whole rectangle and a list of holes and returns rectangles
 * covering what is left. The cover helper samples the centre of each unit cell and counts how many
 * returned pieces hold it. The main test demands a count of zero in every cell inside a hole and
 * exactly one elsewhere, so a gap and an overlap between pieces both fail. A second test checks
 * how many pieces come back for a full cover and for one strip.
 */
#include "app/background_layer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace rz {
namespace {

// How many pieces hold each whole-unit cell of a w x h area, so that gaps and overlaps both show.
std::vector<int> cover(const std::vector<sf::FloatRect>& pieces, int w, int h)
{
    // There is one counter per cell, indexed row by row as y * w + x; for example, cell (3, 2) of
    // a width-40 area is index 83.
    std::vector<int> count(static_cast<std::size_t>(w * h), 0);
    for (const sf::FloatRect& piece : pieces)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (piece.contains(x + 0.5f, y + 0.5f))
                    ++count[static_cast<std::size_t>(y * w + x)];
    return count;
}

TEST(BackgroundPieces, WhatIsLeftCoversEveryUncoveredCellOnceAndNoCoveredOne)
{
    // The 40 x 24 size here matches the 40 and 24 passed to cover and to the loops below.
    const sf::FloatRect whole(0, 0, 40, 24);
    const struct {
        const char* what;
        std::vector<sf::FloatRect> holes;
    } cases[] = {
        {"no hole", {}},
        {"a hole in the middle", {{10, 5, 20, 10}}},
        {"holes like the match's: top strip, arena, side panels",
         {{0, 0, 40, 3}, {14, 4, 16, 18}, {2, 4, 8, 5}, {2, 10, 8, 5}}},
        {"overlapping holes", {{5, 5, 10, 10}, {10, 8, 10, 10}}},
        {"a hole reaching past the edges", {{-5, -5, 20, 50}}},
        {"a hole outside", {{50, 50, 5, 5}}},
    };
    for (const auto& c : cases) {
        // Only cells inside the 40 x 24 area are sampled.
        const std::vector<int> count = cover(uncoveredPieces(whole, c.holes), 40, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) {
                // A cell counts as covered if any hole holds its centre, so a cell under two
                // overlapping holes still expects zero, not a negative or double count.
                bool covered = false;
                for (const sf::FloatRect& hole : c.holes)
                    covered = covered || hole.contains(x + 0.5f, y + 0.5f);
                // ASSERT stops at the first wrong cell instead of reporting up to 960 failures for
                // each case.
                ASSERT_EQ(count[static_cast<std::size_t>(y * 40 + x)], covered ? 0 : 1)
                    << c.what << " at " << x << ", " << y;
            }
    }
}

TEST(BackgroundPieces, AWholeCoverLeavesNothing)
{
    EXPECT_TRUE(uncoveredPieces({0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}).empty());
    // Cutting a 50-pixel strip off the top must leave a single piece, the band below it, rather
    // than several smaller rectangles.
    EXPECT_EQ(uncoveredPieces({0, 0, 1920, 1080}, {{0, 0, 1920, 50}}).size(), 1u) << "one strip cut off: one piece";
}

} // namespace
} // namespace rz
