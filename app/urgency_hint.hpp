#pragma once
// The window manager's urgency hint, which task bars show by flashing the window's entry. The window library has
// no call for it, so it is set through Xlib on the window's own handle.
#include <SFML/Window/WindowHandle.hpp>

namespace rz {

void setUrgencyHint(sf::WindowHandle window, bool urgent);

} // namespace rz
