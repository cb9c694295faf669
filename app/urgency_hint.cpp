#include "app/urgency_hint.hpp"

// Xlib last: its macros (None, Status ...) would clash with the window library's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace rz {

namespace {

// A connection of our own, opened on first use and kept: alerts are rare, but each one should not pay for a
// new connection to the display.
Display* hintDisplay()
{
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

void setUrgencyHint(sf::WindowHandle window, bool urgent)
{
    Display* display = hintDisplay();
    if (!display || !window)
        return;
    XWMHints* hints = XGetWMHints(display, window);
    XWMHints fresh{};
    XWMHints* target = hints ? hints : &fresh;
    if (urgent)
        target->flags |= XUrgencyHint;
    else
        target->flags &= ~XUrgencyHint;
    XSetWMHints(display, window, target);
    XFlush(display);
    if (hints)
        XFree(hints);
}

} // namespace rz
