#pragma once
// Where the window tests click: the centres of the buttons as the screens themselves lay them out at the test
// display's size, so a layout change moves the tests' clicks with it.
#include "app/lobby_layout.hpp"
#include "app/main_menu_layout.hpp"
#include "app/settings.hpp"

namespace rz::test {

struct ClickPoint {
    int x = 0;
    int y = 0;
};

inline ClickPoint centreOf(const sf::FloatRect& area)
{
    return {static_cast<int>(area.left + area.width / 2.0f), static_cast<int>(area.top + area.height / 2.0f)};
}

inline MainMenuLayout mainMenuAt(float width, float height)
{
    const LayoutScale scale = layoutScaleFor(width, height);
    return mainMenuLayout(width, height, scale.sx, scale.sy);
}

// The main menu's "Quit", "Stats" and "Play", and the lobby screen's "Ready", on a 1920 x 1080 display.
inline ClickPoint quitButton()
{
    return centreOf(mainMenuAt(1920, 1080).quitButton);
}
inline ClickPoint statsButton()
{
    return centreOf(mainMenuAt(1920, 1080).statsButton);
}
inline ClickPoint playButton()
{
    return centreOf(mainMenuAt(1920, 1080).playButton);
}
inline ClickPoint readyButton()
{
    const LayoutScale scale = layoutScaleFor(1920, 1080);
    return centreOf(lobbyLayout(scale.sx, scale.sy).readyButton);
}
// The lobby's chat box (a click there gives it focus).
inline ClickPoint lobbyChat()
{
    const LayoutScale scale = layoutScaleFor(1920, 1080);
    return centreOf(lobbyLayout(scale.sx, scale.sy).chat);
}

} // namespace rz::test
