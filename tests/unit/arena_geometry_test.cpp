// The arena's shapes: where the square sits, the world view over it, wrap-around copies, the dock ring, the floor.
#include "match/arena_geometry.hpp"
#include "match/arena_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rz {
namespace {

// Resizes a fresh grid and leaves its cells as resize sets them; the one-by-one test below relies
// on those cells counting as plain floor, not walls.
ArenaGrid gridOf(std::uint32_t width, std::uint32_t height)
{
    ArenaGrid grid;
    grid.resize(width, height);
    return grid;
}

TEST(ArenaFrame, SquareOfHeightMinusEightyCentredFortyFromTheTop)
{
    // The square's side is the window height less 80 (1080 - 80 = 1000), centred across ((1920 -
    // 1000) / 2 = 460) and 40 down.
    const ArenaFrame frame = arenaFrame(1920.0f, 1080.0f);
    EXPECT_FLOAT_EQ(frame.side, 1000.0f);
    EXPECT_FLOAT_EQ(frame.x, 460.0f);
    EXPECT_FLOAT_EQ(frame.y, 40.0f);

    // Cells are 20 world units wide, so a 32 x 32 grid spans 640 units around the origin; the
    // viewport gives the frame's square as fractions of the window size.
    const sf::View view = worldView(gridOf(32, 32), frame, 1920.0f, 1080.0f);
    EXPECT_EQ(view.getCenter(), sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(view.getSize(), sf::Vector2f(640.0f, 640.0f));
    const sf::FloatRect viewport = view.getViewport();
    EXPECT_FLOAT_EQ(viewport.left, 460.0f / 1920.0f);
    EXPECT_FLOAT_EQ(viewport.top, 40.0f / 1080.0f);
    EXPECT_FLOAT_EQ(viewport.width, 1000.0f / 1920.0f);
    EXPECT_FLOAT_EQ(viewport.height, 1000.0f / 1080.0f);
}

TEST(WrapCopies, EdgesGetOneCopyCornersTwoAndNeverADiagonal)
{
    const ArenaGrid grid = gridOf(4, 3); // x in [-40, 40], y in [-30, 30]
    // Each case lists the positions drawn in order: the player first, then a copy shifted by the
    // arena width (80) toward the far side, then one shifted by the height (60); a radius of 5
    // decides which edges are near, and 35 from a 40 edge is not near.
    const struct {
        const char* where;
        sf::Vector2f position;
        std::vector<sf::Vector2f> drawn;
    } cases[] = {
        {"middle", {0, 0}, {{0, 0}}},
        {"exactly radius from the edge", {35, 0}, {{35, 0}}},
        {"right edge (10 W - 1)", {39, 0}, {{39, 0}, {-41, 0}}},
        {"left edge", {-38, 5}, {{-38, 5}, {42, 5}}},
        {"bottom edge", {0, 27}, {{0, 27}, {0, -33}}},
        {"top edge", {3, -29}, {{3, -29}, {3, 31}}},
        {"corner", {38, -28}, {{38, -28}, {-42, -28}, {38, 32}}},
    };
    for (const auto& c : cases) {
        // Only the first count entries of positions are meaningful, so the loop stops at count
        // rather than at the array size.
        const WrapCopies copies = wrapCopies(c.position, 5.0f, grid);
        ASSERT_EQ(copies.count, c.drawn.size()) << c.where;
        for (std::size_t i = 0; i < copies.count; ++i)
            EXPECT_EQ(copies.positions[i], c.drawn[i]) << c.where << " copy " << i;
    }
}

TEST(DockRing, PairsSpanNothingAtZeroAndThreeHundredFiftyDegreesAtHundred)
{
    // With fill 0 every pair sits at -pi/2, straight up; at fill 100 each pair steps 10 degrees
    // (0.17453 rad), and at fill 50 half of that.
    for (std::size_t pair = 0; pair < DockRingPairs; ++pair)
        EXPECT_FLOAT_EQ(dockRingAngle(0, pair), -1.5707964f) << pair;
    EXPECT_FLOAT_EQ(dockRingAngle(100, 0), -1.5707964f);
    EXPECT_NEAR(dockRingAngle(100, 35) - dockRingAngle(100, 0), 35 * 0.17453f, 1e-5f); // 350 degrees
    EXPECT_NEAR(dockRingAngle(50, 1) - dockRingAngle(50, 0), 0.5f * 0.17453f, 1e-6f);

    std::vector<sf::Vertex> triangles;
    // Centre (10, 20), inner radius 7, outer 9: each pair is an inner then an outer vertex, and
    // two neighbouring pairs make a quad of two triangles listed as separate vertices.
    appendDockRingStrip(triangles, {10.0f, 20.0f}, 100, 7.0f, 9.0f, sf::Color::Red);
    ASSERT_EQ(triangles.size(), (2 * DockRingPairs - 2) * 3); // the strip's 70 triangles
    // The first pair points straight up from the base (y grows downward).
    EXPECT_NEAR(triangles[0].position.x, 10.0f, 1e-4f);
    // The first inner vertex is 7 above the centre (20 - 7 = 13), its outer partner 9 above (20 -
    // 9 = 11).
    EXPECT_NEAR(triangles[0].position.y, 13.0f, 1e-4f);
    EXPECT_NEAR(triangles[1].position.y, 11.0f, 1e-4f);
    // The last pair sits 10 degrees short of a full turn: left of the top.
    const sf::Vertex& lastOuter = triangles.back();
    EXPECT_NEAR(lastOuter.position.x, 10.0f + 9.0f * std::cos(-1.5707964f + 35 * 0.17453f), 1e-3f);
    // At -pi/2 + 350 degrees the cosine is negative (about -0.17), so the last outer vertex lands
    // near x = 10 - 1.56.
    EXPECT_LT(lastOuter.position.x, 10.0f);
    for (const sf::Vertex& vertex : triangles)
        EXPECT_EQ(vertex.color, sf::Color::Red);
}

TEST(FloorGeometry, OneVertexListPerFillColourRebuiltOnlyWhenTheGridChanges)
{
    ArenaGrid grid = gridOf(3, 2);
    // Row-major cells: four zeros are plain floor and the two non-zero cells (indices 1 and 5) are
    // walls, each cell giving two triangles of 6 vertices.
    grid.cells = {0, 1, 0, 0, 0, 2};
    FloorGeometry floor;
    EXPECT_TRUE(updateFloorGeometry(floor, grid, {64, 64}));
    EXPECT_EQ(floor.plain.size(), 4u * 6u);
    EXPECT_EQ(floor.walls.size(), 2u * 6u);
    EXPECT_EQ(floor.walls[0].color, sf::Color(180, 0, 0, 255));
    EXPECT_EQ(floor.plain[0].color, sf::Color::White);
    // Cell (1, 0) is the first wall: its top-left corner at (20 - 30, 0 - 20).
    EXPECT_EQ(floor.walls[0].position, sf::Vector2f(-10.0f, -20.0f));
    EXPECT_EQ(floor.walls[0].texCoords, sf::Vector2f(0.0f, 0.0f));
    // Texture coordinates span the whole texture size given, 0 to 64, per cell, with vertex 2 at
    // the corner opposite vertex 0.
    EXPECT_EQ(floor.walls[2].texCoords, sf::Vector2f(64.0f, 64.0f));
    // The update returns false and rebuilds nothing when the grid equals the one it last built
    // from; changing cell 0 to 3 makes it a third wall.
    EXPECT_FALSE(updateFloorGeometry(floor, grid, {64, 64}));
    grid.cells[0] = 3;
    EXPECT_TRUE(updateFloorGeometry(floor, grid, {64, 64}));
    EXPECT_EQ(floor.walls.size(), 3u * 6u);
}

TEST(FloorGeometry, OneByOneGridFillsTheWholeArenaWithOneTile)
{
    const ArenaGrid grid = gridOf(1, 1);
    FloorGeometry floor;
    updateFloorGeometry(floor, grid, {64, 64});
    ASSERT_EQ(floor.plain.size(), 6u);
    EXPECT_TRUE(floor.walls.empty());
    const sf::View view = worldView(grid, arenaFrame(1920.0f, 1080.0f), 1920.0f, 1080.0f);
    // A single cell gives a 20 x 20 view and one tile from (-10, -10) to (10, 10).
    EXPECT_EQ(view.getSize(), sf::Vector2f(20.0f, 20.0f));
    EXPECT_EQ(floor.plain[0].position, sf::Vector2f(-10.0f, -10.0f));
    EXPECT_EQ(floor.plain[2].position, sf::Vector2f(10.0f, 10.0f));
    // Off the middle, a Gearlet in it is near two edges at once: itself, one copy across, one copy down.
    EXPECT_EQ(wrapCopies({0.0f, 0.0f}, 5.0f, grid).count, 1u);
    // At (6, -7) with radius 5 the point is within 5 of the right edge at 10 and of the top edge
    // at -10.
    EXPECT_EQ(wrapCopies({6.0f, -7.0f}, 5.0f, grid).count, 3u);
}

} // namespace
} // namespace rz

namespace rz {
namespace {

// A player of `team` at (x, y), cloaked or not, docked or not.
PlayerView playerOf(std::int32_t team, sf::Vector2f position, bool cloak, bool docked = false)
{
    PlayerView player;
    player.team = team;
    player.position = position;
    player.cloak = cloak;
    player.docked = docked;
    return player;
}

// Who sees a cloaked player: the viewer is the local player of the snapshot.
TEST(CloakVisibility, FireballHidesFromFarOrDockedGearletsAndGearletsFromAFarFireball)
{
    // The local player is always index 0 and the one being judged index 1, since localPlayer is
    // set to 0.
    auto scene = [](PlayerView local, PlayerView other) {
        ArenaSnapshot snapshot;
        snapshot.players = {local, other};
        snapshot.localPlayer = 0;
        return snapshot;
    };
    const PlayerView gearlet = playerOf(wire::TeamBlue, {0, 0}, false);
    const PlayerView fireball = playerOf(wire::TeamFireball, {0, 0}, false);

    // Visibility bounds are inclusive: a cloaked Fireball shows to a Gearlet up to 80 away and a
    // cloaked Gearlet to the Fireball up to 45; a docked Gearlet sees no cloaked Fireball even at
    // 5, and Gearlets of other teams see a cloaked Gearlet at any distance.
    const struct {
        const char* what;
        PlayerView local;
        PlayerView other;
        bool visible;
    } cases[] = {
        {"cloaked Fireball 80 away", gearlet, playerOf(wire::TeamFireball, {80, 0}, true), true},
        {"cloaked Fireball 81 away", gearlet, playerOf(wire::TeamFireball, {81, 0}, true), false},
        {"cloaked Fireball near a docked Gearlet", playerOf(wire::TeamBlue, {0, 0}, false, true),
         playerOf(wire::TeamFireball, {5, 0}, true), false},
        {"Fireball without cloak far away", gearlet, playerOf(wire::TeamFireball, {300, 0}, false), true},
        {"cloaked Gearlet 45 from the Fireball", fireball, playerOf(wire::TeamBlue, {0, 45}, true), true},
        {"cloaked Gearlet 46 from the Fireball", fireball, playerOf(wire::TeamBlue, {0, 46}, true), false},
        {"cloaked Gearlet seen by another Gearlet", gearlet, playerOf(wire::TeamRed, {0, 300}, true), true},
    };
    for (const auto& c : cases) {
        const ArenaSnapshot snapshot = scene(c.local, c.other);
        EXPECT_EQ(visibleTo(snapshot, snapshot.players[1]), c.visible) << c.what;
        EXPECT_TRUE(visibleTo(snapshot, snapshot.players[0])) << c.what << ": the local player always sees itself";
    }
}

} // namespace
} // namespace rz
