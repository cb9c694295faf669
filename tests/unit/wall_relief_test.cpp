// The relief that raises the wall cells: lit top and left rims, shaded bottom and right rims, the shadow cast down
// and to the right onto the floor, nothing along edges that two wall cells share (across the wrap-around too).
#include "match/wall_relief.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rz {
namespace {

// A 5 x 5 grid (x and y in [-50, 50]) with walls at the given cells; cell (2, 2) spans [-10, 10] on both axes.
ArenaGrid gridWith(const std::vector<std::pair<int, int>>& walls)
{
    // A cell value of 1 marks a wall; the index j * 5 + i is row-major with j the row, so cell (2,
    // 2) is index 12, which the rebuild test sets directly.
    ArenaGrid grid;
    grid.resize(5, 5);
    for (const auto& [i, j] : walls)
        grid.cells[static_cast<std::size_t>(j * 5 + i)] = 1;
    return grid;
}

// Both flags can be set when a light quad and a dark quad overlap the point.
struct Cover {
    bool lit = false;
    bool shaded = false;
};

// What the relief lays over a point: every piece is an axis-aligned quad (two triangles), light or dark.
Cover coverAt(const WallRelief& relief, sf::Vector2f point)
{
    Cover cover;
    // Six vertices make one quad; a tail of fewer than six is not inspected.
    for (std::size_t q = 0; q + 6 <= relief.triangles.size(); q += 6) {
        // The quad's box is the min and max over its six vertices, and its alpha is the largest
        // vertex alpha.
        sf::Vector2f low = relief.triangles[q].position, high = low;
        sf::Uint8 alpha = 0;
        for (std::size_t v = q; v < q + 6; ++v) {
            const sf::Vertex& vertex = relief.triangles[v];
            low.x = std::min(low.x, vertex.position.x);
            low.y = std::min(low.y, vertex.position.y);
            high.x = std::max(high.x, vertex.position.x);
            high.y = std::max(high.y, vertex.position.y);
            alpha = std::max(alpha, vertex.color.a);
        }
        // Bounds are strict, so a point on a quad's edge counts as uncovered; this is why the
        // cases probe 9 or 11 from the cell edges at ±10, never 10 itself. Fully transparent quads
        // are skipped.
        if (point.x <= low.x || point.x >= high.x || point.y <= low.y || point.y >= high.y || alpha == 0)
            continue;
        const sf::Color colour = relief.triangles[q].color;
        (colour.r > 200 ? cover.lit : cover.shaded) = true;
        EXPECT_TRUE(colour.r > 200 ? colour.g < colour.r : colour.r < 30) << "light is warm red, shade is dark";
    }
    return cover;
}

TEST(WallRelief, RimsAndShadowsOnlyWhereAWallMeetsTheFloor)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> walls;
        sf::Vector2f point;
        bool lit;
        bool shaded;
    } cases[] = {
        {"top rim of a lone wall", {{2, 2}}, {0, -9}, true, false},
        {"left rim", {{2, 2}}, {-9, 0}, true, false},
        {"bottom rim", {{2, 2}}, {0, 9}, false, true},
        {"right rim", {{2, 2}}, {9, 0}, false, true},
        {"top of the wall", {{2, 2}}, {0, 0}, false, false},
        {"shadow on the floor below", {{2, 2}}, {0, 11}, false, true},
        {"shadow on the floor to the right", {{2, 2}}, {11, 0}, false, true},
        {"shadow reaches past the lower right corner", {{2, 2}}, {12, 11}, false, true},
        {"the shadow is moved right: none under the left end", {{2, 2}}, {-8, 11}, false, false},
        {"no shadow above", {{2, 2}}, {0, -11}, false, false},
        {"no shadow to the left", {{2, 2}}, {-11, 0}, false, false},
        {"far floor", {{2, 2}}, {30, 30}, false, false},
        {"no right rim where a wall follows", {{2, 2}, {3, 2}}, {9, 0}, false, false},
        {"no left rim where a wall precedes", {{2, 2}, {3, 2}}, {11, 0}, false, false},
        {"a run's shadow goes on under the next cell", {{2, 2}, {3, 2}}, {12, 11}, false, true},
        {"no bottom rim over a wall", {{2, 1}, {2, 2}}, {0, -11}, false, false},
        {"no top rim under a wall", {{2, 1}, {2, 2}}, {0, -9}, false, false},
        {"the side shadow of a column runs up to its top cell", {{2, 1}, {2, 2}}, {11, -9}, false, true},
        {"no shadow over the wall below and right", {{2, 2}, {3, 3}}, {12, 11}, true, false},
        {"no left rim where the wrap brings a wall", {{0, 2}, {4, 2}}, {-49, 0}, false, false},
        {"no right rim where the wrap brings a wall", {{0, 2}, {4, 2}}, {49, 0}, false, false},
    };
    for (const auto& c : cases) {
        WallRelief relief;
        updateWallRelief(relief, gridWith(c.walls));
        const Cover cover = coverAt(relief, c.point);
        EXPECT_EQ(cover.lit, c.lit) << c.what;
        EXPECT_EQ(cover.shaded, c.shaded) << c.what;
    }
}

TEST(WallRelief, RebuiltOnlyWhenTheGridChangesAndEmptyWithoutWalls)
{
    WallRelief relief;
    ArenaGrid grid = gridWith({});
    // updateWallRelief returns true when it rebuilds: on the first call even for an empty grid,
    // then only after a cell changes, and for a default ArenaGrid the result is again empty.
    EXPECT_TRUE(updateWallRelief(relief, grid));
    EXPECT_TRUE(relief.triangles.empty());
    EXPECT_FALSE(updateWallRelief(relief, grid));
    grid.cells[12] = 1;
    EXPECT_TRUE(updateWallRelief(relief, grid));
    EXPECT_FALSE(relief.triangles.empty());
    EXPECT_FALSE(updateWallRelief(relief, grid));
    EXPECT_TRUE(updateWallRelief(relief, ArenaGrid{}));
    EXPECT_TRUE(relief.triangles.empty());
}

} // namespace
} // namespace rz
