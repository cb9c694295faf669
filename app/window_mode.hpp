#pragma once
// The window in the player's display mode: the desktop-sized borderless window at (0, 0), or a decorated,
// resizable one of the remembered size (at least 800 x 600). Opening or re-opening it also sets the icon, the
// hidden cursor, vertical sync and the frame limit, and brings the display metrics, the view, the mouse scale
// and the persistent drawables to the window's size. Frame loop only.
#include "app/graphics_config.hpp"
#include "app/player_settings.hpp"

namespace sf {
class RenderWindow;
}

namespace rz {

// Start-up: opens the window for `settings` with the context of `config` (kept for re-opening).
void openGameWindow(sf::RenderWindow& window, const GraphicsConfig& config, const PlayerSettings& settings);

// The settings screen changed the mode: the window is re-created at the start of the next frame.
void requestWindowReopen();
// Start of a frame: re-creates the window when asked to, and saves a windowed size once resizing has settled.
void maintainWindow(sf::RenderWindow& window);

// A Resized event: below the minimum the window is grown back; the metrics follow the new size.
void onWindowResized(sf::RenderWindow& window, unsigned width, unsigned height);

} // namespace rz
