// Widget behaviour and geometry, without a window.
#include "app/animated_sheet.hpp"
#include "app/mouse_state.hpp"
#include "app/widgets.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(Button, HitTestIsHalfOpenAndClicksOnRelease)
{
    // The hit test is half-open: x from 100 inclusive to 300 exclusive, y from 100 to 150
    // exclusive. Pressing or holding only hovers and a release clicks; a negative size counts back
    // from x, y, so 300 with -200 covers [100, 300).
    const struct {
        const char* name;
        float x, y, w, h;
        int mx, my, phase;
        std::int32_t expected;
    } cases[] = {
        {"outside", 100, 100, 200, 50, 99, 120, ButtonReleased, ButtonIdle},
        {"left edge inside", 100, 100, 200, 50, 100, 100, ButtonUp, ButtonHover},
        {"right edge outside", 100, 100, 200, 50, 300, 120, ButtonReleased, ButtonIdle},
        {"bottom edge outside", 100, 100, 200, 50, 150, 150, ButtonReleased, ButtonIdle},
        {"pressed over it", 100, 100, 200, 50, 150, 120, ButtonPressed, ButtonHover},
        {"held over it", 100, 100, 200, 50, 150, 120, ButtonHeld, ButtonHover},
        {"released over it", 100, 100, 200, 50, 299, 149, ButtonReleased, ButtonClicked},
        {"negative size", 300, 150, -200, -50, 150, 120, ButtonReleased, ButtonClicked},
        {"negative size right edge", 300, 150, -200, -50, 300, 120, ButtonReleased, ButtonIdle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buttonBehaviour(c.x, c.y, c.w, c.h, c.mx, c.my, c.phase), c.expected) << c.name;
}

TEST(NineSliceFrame, PiecesFollowTheTableAndAFourteenHighFrameHasFlatSides)
{
    // Pieces are drawn corners first, then the left and right sides, then the top and bottom
    // edges. On a 32 x 24 texture the far corners start at 32 - 7 = 25 and 24 - 7 = 17; a 14-high
    // frame leaves 14 - 2 * 7 = 0 for the sides, and the edges stretch 32 - 14 = 18 texels over
    // 100 - 14 = 86 pixels.
    NineSliceFrame frame(nullptr, 7, 7);
    EXPECT_FLOAT_EQ(frame.thickness, 7.0f);
    const auto pieces = nineSlicePieces(frame, sf::Vector2u(32, 24), 10, 20, 100, 14);
    const SlicePiece expected[8] = {
        {{10, 20, 7, 7}, {0, 0, 7, 7}},    {{10, 27, 7, 7}, {0, 17, 7, 7}},   {{103, 20, 7, 7}, {25, 0, 7, 7}},
        {{103, 27, 7, 7}, {25, 17, 7, 7}}, {{10, 27, 7, 0}, {0, 7, 7, 10}},   {{103, 27, 7, 0}, {25, 7, 7, 10}},
        {{17, 20, 86, 7}, {7, 0, 18, 7}},  {{17, 27, 86, 7}, {7, 17, 18, 7}},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(pieces[i].drawn, expected[i].drawn) << "piece " << i;
        EXPECT_EQ(pieces[i].textureRect, expected[i].textureRect) << "piece " << i;
    }
}

TEST(Cursor, TwoTrianglesAtTheScaledPointer)
{
    // The white triangle has corners at offsets (0, 0), (32, 16) and (16, 32) from the pointer;
    // the coloured one sits inside it at (2, 2), (30, 17) and (17, 30).
    const auto triangles = cursorTriangles(100, 200);
    EXPECT_EQ(triangles[0].corners[0], sf::Vector2f(100, 200));
    EXPECT_EQ(triangles[0].corners[1], sf::Vector2f(132, 216));
    EXPECT_EQ(triangles[0].corners[2], sf::Vector2f(116, 232));
    for (const sf::Color& c : triangles[0].colours)
        EXPECT_EQ(c, sf::Color::White);
    EXPECT_EQ(triangles[1].corners[0], sf::Vector2f(102, 202));
    EXPECT_EQ(triangles[1].corners[1], sf::Vector2f(130, 217));
    EXPECT_EQ(triangles[1].corners[2], sf::Vector2f(117, 230));
    EXPECT_EQ(triangles[1].colours[0], sf::Color(0, 180, 255));
    EXPECT_EQ(triangles[1].colours[1], sf::Color(0, 140, 140));
    EXPECT_EQ(triangles[1].colours[2], sf::Color(0, 80, 80));
}

TEST(AnimatedSheet, FramesAreLaidOutInRowsAndBadGridsNeverDivideByZero)
{
    // Frames fill rows of sheet width / frame width: 64 / 32 = 2 per row puts frame 3 in row 1,
    // column 1 at (32, 32), and 8 per row puts frame 13 in row 1, column 5 at (640, 256).
    EXPECT_EQ(sheetFrameOrigin({64, 64}, 32, 32, 3), sf::Vector2u(32, 32));
    EXPECT_EQ(sheetFrameOrigin({128 * 8, 256 * 4}, 128, 256, 13), sf::Vector2u(128 * 5, 256));
    // A zero frame width, a frame wider than the sheet (no frames per row, even for frame 0) or an
    // empty sheet gives no origin instead of a division by zero.
    EXPECT_FALSE(sheetFrameOrigin({64, 64}, 0, 32, 3).has_value());
    EXPECT_FALSE(sheetFrameOrigin({64, 64}, 65, 32, 0).has_value());
    EXPECT_FALSE(sheetFrameOrigin({0, 0}, 32, 32, 1).has_value());
}

} // namespace
} // namespace rz
