/*
 * Opens its own connection to the default X display, asks RandR for the root window's current
 * screen rate, and closes the connection before returning.
 */
#include "app/display_refresh.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace rz {

int displayRefreshRate()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    int rate = 0;
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display))) {
            rate = XRRConfigCurrentRate(config);
            XRRFreeScreenConfigInfo(config);
        }
    }
    XCloseDisplay(display);
    // A rate RandR reports as zero or negative comes back as 0, the same answer as no display.
    return rate > 0 ? rate : 0;
}

} // namespace rz
