// Prints the window tests' click points as shell assignments, for scripts that drive the client with xdotool
// (scripts/soak, scripts/bench-screens): "play_x=1600 ready_x=1720 button_y=1012 stats_x=... stats_y=...
// chat_x=... chat_y=...".
#include "tests/support/click_points.hpp"

#include <cstdio>

int main()
{
    const rz::test::ClickPoint play = rz::test::playButton();
    const rz::test::ClickPoint ready = rz::test::readyButton();
    const rz::test::ClickPoint stats = rz::test::statsButton();
    const rz::test::ClickPoint chat = rz::test::lobbyChat();
    std::printf("play_x=%d ready_x=%d button_y=%d stats_x=%d stats_y=%d chat_x=%d chat_y=%d\n", play.x, ready.x, play.y,
                stats.x, stats.y, chat.x, chat.y);
    return 0;
}
