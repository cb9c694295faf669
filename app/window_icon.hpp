#pragma once
// The game's icon on the window, as the window manager's hints and as _NET_WM_ICON for task bars.
namespace sf {
class RenderWindow;
}

namespace rz {

// Once for every window made (a new display mode makes a new window).
void setWindowIcon(sf::RenderWindow& window);

} // namespace rz
