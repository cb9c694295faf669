#include "app/display_check.hpp"

#include <X11/Xlib.h>

namespace rz {

std::optional<std::string> unreachableDisplay()
{
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return std::nullopt;
    }
    const std::string name = XDisplayName(nullptr); // DISPLAY, or empty when it is not set
    if (name.empty())
        return std::string("rorezido: cannot open an X display: DISPLAY is not set");
    return "rorezido: cannot open the X display \"" + name + "\"";
}

} // namespace rz
