/*
 * Holds the process-wide settings registry: string-keyed values, the render window and the current
 * view. It also derives layout factors against a 1920 x 1080 design. setUpDisplayMetrics ties
 * these together at start-up. It records the window, replaces the window's pixel size with the
 * desktop size, computes the layout scale from that size, and installs a view over the same area.
 */
#include "app/settings.hpp"

#include "resources/log.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <sstream>

namespace rz {

Settings& Settings::instance()
{
    static Settings registry;
    return registry;
}

SettingValue& Settings::get(const std::string& key)
{
    // std::map::operator[] inserts a default value for a missing key and returns it.
    return values[key];
}

void Settings::registerWindow(sf::RenderWindow& window)
{
    renderWindow = &window;
    const sf::Vector2u size = window.getSize();
    get("window.width").setNumber(static_cast<float>(size.x));
    get("window.height").setNumber(static_cast<float>(size.y));
}

void Settings::setView(const sf::View& newView)
{
    view = newView;
    std::ostringstream line;
    line << "view size: " << view.getSize().x << " x " << view.getSize().y;
    logLine(line.str());
}

sf::View Settings::getView() const
{
    return view;
}

LayoutScale& layoutScale()
{
    static LayoutScale scale;
    return scale;
}

LayoutScale layoutScaleFor(float width, float height)
{
    // For example, a 2560 x 1440 desktop gives sx = sy = 1.333..., and 1920 x 1080 gives 1 for
    // both.
    return LayoutScale{width / 1920.0f, height / 1080.0f};
}

void setUpDisplayMetrics(sf::RenderWindow& window, unsigned desktopWidth, unsigned desktopHeight)
{
    Settings& settings = Settings::instance();
    settings.registerWindow(window);
    // These overwrite the window size that registerWindow just stored. From here on, layout and
    // the view are in desktop units, whatever the window's pixel size.
    settings.get("window.width").setFloat(static_cast<float>(desktopWidth));
    settings.get("window.height").setFloat(static_cast<float>(desktopHeight));
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();
    layoutScale() = layoutScaleFor(width, height);

    sf::View view(sf::FloatRect(0.0f, 0.0f, width, height));
    view.setViewport(sf::FloatRect(0.0f, 0.0f, 1.0f, 1.0f));
    settings.setView(view);
    window.setView(settings.getView());
}

} // namespace rz
