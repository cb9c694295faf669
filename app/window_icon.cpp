#include "app/window_icon.hpp"

#include "app/app_icon.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
// Xlib last: its macros (None, Status ...) would clash with the window library's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace rz {

namespace {

constexpr unsigned IconSize = 64;

// The window library sets only the old WM_HINTS pixmap, which today's task bars ignore: _NET_WM_ICON (width,
// height, then ARGB pixels, one long each) is set here too, through a display connection of its own.
void setNetWmIcon(sf::RenderWindow& window, const sf::Image& icon)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const sf::Vector2u size = icon.getSize();
    std::vector<unsigned long> property;
    property.reserve(2 + size.x * size.y);
    property.push_back(size.x);
    property.push_back(size.y);
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Color c = icon.getPixel(x, y);
            property.push_back((static_cast<unsigned long>(c.a) << 24) | (static_cast<unsigned long>(c.r) << 16)
                               | (static_cast<unsigned long>(c.g) << 8) | c.b);
        }
    const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, static_cast<::Window>(window.getSystemHandle()), netWmIcon, XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(property.data()),
                    static_cast<int>(property.size()));
    XCloseDisplay(display); // flushes the request
}

} // namespace

void setWindowIcon(sf::RenderWindow& window)
{
    static const sf::Image icon = drawAppIcon(IconSize);
    window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    setNetWmIcon(window, icon);
}

} // namespace rz
