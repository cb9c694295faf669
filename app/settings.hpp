#pragma once
// The settings registry: display metrics ("window.width", "window.height"), the one render window and the
// view that maps drawing units to window pixels. Only the frame loop touches it, except keyboardEnabled.
#include "online/setting_value.hpp"

#include <SFML/Graphics/View.hpp>

#include <atomic>
#include <map>
#include <string>

namespace sf {
class RenderWindow;
}

namespace rz {

class Settings {
public:
    // The process-wide registry, created on first use.
    static Settings& instance();

    // Inserts a value of kind none when the key is missing.
    SettingValue& get(const std::string& key);
    // Records the window and stores its pixel size as "window.width" / "window.height".
    void registerWindow(sf::RenderWindow& window);
    // Keeps a copy and logs "view size: W x H".
    void setView(const sf::View& view);
    sf::View getView() const;

    sf::RenderWindow* window() const { return renderWindow; }

    // Read by the control thread; true from creation on.
    std::atomic<bool> keyboardEnabled{true};

private:
    Settings() = default;
    std::map<std::string, SettingValue> values;
    sf::RenderWindow* renderWindow = nullptr;
    sf::View view;
};

// Layout factors against the 1920 x 1080 design, computed once at start-up.
struct LayoutScale {
    float sx = 1.0f;
    float sy = 1.0f;
};
LayoutScale& layoutScale();
LayoutScale layoutScaleFor(float width, float height);

// Start-up of the display metrics: register the window, let the desktop size win, compute sx and sy, and
// apply a view over (0, 0)-(width, height).
void setUpDisplayMetrics(sf::RenderWindow& window, unsigned desktopWidth, unsigned desktopHeight);

} // namespace rz
