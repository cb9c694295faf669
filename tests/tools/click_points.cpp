// Prints the window tests' click points as shell assignments, for scripts that drive the client with xdotool
// (scripts/soak): "play_x=1600 ready_x=1720 button_y=1012".
#include "tests/support/click_points.hpp"

#include <cstdio>

int main()
{
    const rz::test::ClickPoint play = rz::test::playButton();
    const rz::test::ClickPoint ready = rz::test::readyButton();
    std::printf("play_x=%d ready_x=%d button_y=%d\n", play.x, ready.x, play.y);
    return 0;
}
