#pragma once
// A fixture for tests that play the real client through its window: a private 1920 x 1080 display, a run
// directory, and the two moves such tests repeat, waiting for a screen and clicking where the pointer is seen.
#include "tests/support/client_launcher.hpp"
#include "tests/support/screen_checks.hpp"

#include <gtest/gtest.h>

namespace rz::test {

class ClientScreenFixture : public ::testing::Test {
protected:
    static constexpr int PlayX = 1600, ButtonY = 1012; // main menu: "Play"
    static constexpr int ReadyX = 1720;                // lobby screen: "Ready", on the same row

    std::optional<sf::Image> screenUntil(const std::string& name, const std::function<bool(const sf::Image&)>& holds,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(40))
    {
        return test::screenUntil(display, screenshotPath(name), holds, timeout);
    }

    void clickAt(int x, int y)
    {
        ASSERT_TRUE(pointerShownAt(display, x, y, screenshotPath("pointer.png"),
                                   std::chrono::seconds(40)))
            << "the pointer never reached " << x << ", " << y;
        display.click(1);
    }

    XvfbDisplay display{1920, 1080};
    ClientRunDirectory run;
};

} // namespace rz::test
