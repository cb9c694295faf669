// What the widgets put on screen, drawn into a texture with the build's generated assets.
#include "app/mouse_state.hpp"
#include "app/widgets.hpp"
#include "resources/asset_store.hpp"
#include "tests/support/xvfb.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace rz {
namespace {

// Starts one virtual display and loads the assets once for the suite; each test then draws into a
// fresh 200 x 120 black canvas set as the widget target, with the mouse reset.
class WidgetDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The display is kept through a raw static pointer that nothing here deletes, so it lasts
        // until the process ends.
        display = test::XvfbDisplay::endingWithLastClient(320, 240).release(); // ends with our connection
        ASSERT_TRUE(display->ready());
        ::setenv("DISPLAY", display->name().c_str(), 1);
        std::filesystem::current_path(RZ_BUILD_DIR); // where ./assets/ is
        initializeAssets();
    }
    void SetUp() override
    {
        // create must succeed, or the test stops before any widget draws.
        ASSERT_TRUE(canvas.create(200, 120));
        canvas.clear(sf::Color::Black);
        setWidgetTarget(&canvas);
        mouse() = MouseState{};
    }
    // Clearing the target keeps the widgets from drawing into a canvas that is destroyed with the
    // test.
    void TearDown() override { setWidgetTarget(nullptr); }

    sf::Image picture()
    {
        // display() finishes the drawing into the texture before its pixels are copied back to an
        // image.
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

    static test::XvfbDisplay* display;
    sf::RenderTexture canvas;
};
test::XvfbDisplay* WidgetDrawing::display = nullptr;

bool black(sf::Color c)
{
    // Alpha is ignored; the canvas is cleared to opaque black, so any drawn pixel changes a colour
    // channel.
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// Bounding box of the pixels that are not black.
sf::IntRect paintedArea(const sf::Image& image)
{
    // With no painted pixel right stays -1 and an empty rectangle comes back; otherwise width and
    // height count the inclusive bounds, hence the + 1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (!black(image.getPixel(x, y))) {
                left = std::min(left, int(x));
                top = std::min(top, int(y));
                right = std::max(right, int(x));
                bottom = std::max(bottom, int(y));
            }
    return right < 0 ? sf::IntRect() : sf::IntRect(left, top, right - left + 1, bottom - top + 1);
}

TEST_F(WidgetDrawing, DrawImageUsesTheTextureSizeForMinusOne)
{
    const sf::Vector2u size = getTexture("n/a").getSize(); // the magenta-and-black checker
    // Passing -1 for width and height draws at the texture's own size, so the paint stays inside
    // it and covers more than half its width.
    drawImage("n/a", 10, 20, -1, -1, 255);
    const sf::IntRect painted = paintedArea(picture());
    EXPECT_GE(painted.left, 10);
    EXPECT_GE(painted.top, 20);
    EXPECT_LE(painted.left + painted.width, 10 + int(size.x));
    EXPECT_LE(painted.top + painted.height, 20 + int(size.y));
    EXPECT_GT(painted.width, int(size.x) / 2);
}

TEST_F(WidgetDrawing, DrawImageStretchesToTheGivenSize)
{
    // A width of 150 stretches the picture far past the texture's own width but no further than x
    // 155.
    drawImage("n/a", 5, 5, 150, -1, 255);
    const sf::IntRect painted = paintedArea(picture());
    EXPECT_GE(painted.left, 5);
    EXPECT_GT(painted.left + painted.width, 120); // reaches far beyond the texture's own width
    EXPECT_LE(painted.left + painted.width, 155);
}

TEST_F(WidgetDrawing, NineSliceFrameLeavesTheCentreEmpty)
{
    // A 7-thick frame drawn over 160 x 80 at (20, 20) paints exactly that rectangle and leaves its
    // middle, checked at (100, 60), black.
    NineSliceFrame frame(&getTexture("ui/menu_box_glass_default"), 7, 7);
    drawFrame(frame, 20, 20, 160, 80);
    const sf::Image image = picture();
    EXPECT_TRUE(black(image.getPixel(100, 60))) << test::describe(image.getPixel(100, 60));
    EXPECT_TRUE(black(image.getPixel(10, 10)));
    const sf::IntRect painted = paintedArea(image);
    EXPECT_EQ(painted.left, 20);
    EXPECT_EQ(painted.top, 20);
    EXPECT_EQ(painted.width, 160);
    EXPECT_EQ(painted.height, 80);
}

TEST_F(WidgetDrawing, CursorIsWhiteWithABlueBody)
{
    // At scaled pointer (50, 40) the cursor stays within 33 pixels down and right, allowing one
    // pixel of spill up and left; (66, 56) falls inside its blue body.
    mouse().scaledX = 50;
    mouse().scaledY = 40;
    drawCursor();
    const sf::Image image = picture();
    const sf::IntRect painted = paintedArea(image);
    EXPECT_GE(painted.left, 49);
    EXPECT_GE(painted.top, 39);
    EXPECT_LE(painted.left + painted.width, 50 + 33);
    EXPECT_LE(painted.top + painted.height, 40 + 33);
    const sf::Color body = image.getPixel(66, 56);
    EXPECT_EQ(body.r, 0);
    EXPECT_GT(body.b, body.r + 100);
}

TEST_F(WidgetDrawing, ButtonLooksDifferentUnderThePointerAndClicksOnRelease)
{
    // At (10, 10) the pointer is outside the 120 x 60 button at (40, 30), so it is idle; (100, 60)
    // lies inside and hovers.
    mouse().scaledX = 10;
    mouse().scaledY = 10;
    EXPECT_EQ(button("Play", 40, 30, 120, 60), ButtonIdle);
    const sf::Image idle = picture();

    canvas.clear(sf::Color::Black);
    mouse().scaledX = 100;
    mouse().scaledY = 60;
    EXPECT_EQ(button("Play", 40, 30, 120, 60), ButtonHover);
    const sf::Image hover = picture();
    EXPECT_NE(idle.getPixel(45, 35), hover.getPixel(45, 35)); // disabled glass vs default glass
    EXPECT_EQ(paintedArea(hover), sf::IntRect(40, 30, 120, 60));

    // A release over the button turns hover into a click.
    mouse().buttons[sf::Mouse::Left] = ButtonReleased;
    EXPECT_EQ(button("Play", 40, 30, 120, 60), ButtonClicked);
}

} // namespace
} // namespace rz
