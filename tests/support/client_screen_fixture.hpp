#pragma once
// A fixture for tests that play the real client through its window: a private 1920 x 1080 display, a run
// directory, and the two moves such tests repeat, waiting for a screen and clicking where the pointer is seen.
#include "tests/support/click_points.hpp"
#include "tests/support/client_launcher.hpp"
#include "tests/support/screen_checks.hpp"

#include <gtest/gtest.h>

namespace rz::test {

class ClientScreenFixture : public ::testing::Test {
protected:
    std::optional<sf::Image> screenUntil(const std::string& name, const std::function<bool(const sf::Image&)>& holds,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(40))
    {
        return test::screenUntil(display, screenshotPath(name), holds, timeout);
    }

    void clickAt(int x, int y)
    {
        ASSERT_TRUE(pointerShownAt(display, x, y, screenshotPath("pointer.png"), std::chrono::seconds(40)))
            << "the pointer never reached " << x << ", " << y;
        display.click(1);
    }
    void clickAt(ClickPoint point) { clickAt(point.x, point.y); }

    // Waits until a frame shows the pointer at (x, y): every event before the move has been handled.
    void pointAt(int x, int y)
    {
        ASSERT_TRUE(pointerShownAt(display, x, y, screenshotPath("pointer.png"), std::chrono::seconds(40)))
            << "the pointer never reached " << x << ", " << y;
    }
    // A click, then a frame with the pointer moved on: when this returns the client has handled the click.
    void clickAndSee(int x, int y)
    {
        clickAt(x, y);
        pointAt(x + 40, y + 20);
    }
    void clickAndSee(ClickPoint point) { clickAndSee(point.x, point.y); }

    XvfbDisplay display{1920, 1080};
    ClientRunDirectory run;
};

} // namespace rz::test
