#include "app/window_mode.hpp"

#include "app/applied_settings.hpp"
#include "app/frame_drawables.hpp"
#include "app/mouse_state.hpp"
#include "app/settings.hpp"
#include "app/window_icon.hpp"
#include "resources/platform.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

namespace rz {

namespace {

constexpr std::int64_t ResizeSettleNanoseconds = 500'000'000;

struct WindowModeState {
    GraphicsConfig config;
    bool reopenDue = false;
    bool sizeToSave = false; // a windowed resize not yet written to settings.ini
    std::int64_t lastResizeAt = 0;
    sf::Vector2u lastSize;
};

WindowModeState& modeState()
{
    static WindowModeState state;
    return state;
}

// A borderless desktop-sized window may be placed away from the origin by X11 (it centres new windows):
// move it to (0, 0) and wait, briefly, until the server reports it there.
void placeAtOrigin(sf::RenderWindow& window)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    do {
        window.setPosition(sf::Vector2i(0, 0));
        if (window.getPosition() == sf::Vector2i(0, 0))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
}

// The display metrics, view, mouse scale and drawables for a view of width x height.
void followSize(sf::RenderWindow& window, unsigned width, unsigned height)
{
    setUpDisplayMetrics(window, width, height);
    Settings& settings = Settings::instance();
    const float viewWidth = settings.get("window.width").asFloat();
    mouse().scale = viewWidth / static_cast<float>(window.getSize().x);
    resizeFrameDrawables(viewWidth);
}

void create(sf::RenderWindow& window, const PlayerSettings& settings)
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::ContextSettings context = contextSettingsFrom(modeState().config);
    if (settings.displayMode == DisplayMode::Windowed) {
        // Never larger than the desktop, never smaller than the minimum.
        const sf::Vector2u size(std::max(std::min(settings.windowSize.x, desktop.width), MinimumWindowWidth),
                                std::max(std::min(settings.windowSize.y, desktop.height), MinimumWindowHeight));
        window.create(sf::VideoMode(size.x, size.y, desktop.bitsPerPixel), "rorezido", sf::Style::Default, context);
        window.setPosition(
            sf::Vector2i(static_cast<int>(desktop.width - size.x) / 2, static_cast<int>(desktop.height - size.y) / 2));
    } else {
        window.create(desktop, "rorezido", sf::Style::None, context);
        placeAtOrigin(window);
    }
    setWindowIcon(window);
    window.setMouseCursorVisible(false);
    window.setVerticalSyncEnabled(true);
    window.setActive(true);
    if (settings.displayMode == DisplayMode::Windowed)
        followSize(window, window.getSize().x, window.getSize().y);
    else
        followSize(window, desktop.width, desktop.height); // the desktop mode is authoritative
    modeState().lastSize = window.getSize();
    applyPlayerSettings(settings, &window);
}

} // namespace

void openGameWindow(sf::RenderWindow& window, const GraphicsConfig& config, const PlayerSettings& settings)
{
    modeState().config = config;
    create(window, settings);
}

void requestWindowReopen()
{
    modeState().reopenDue = true;
}

void maintainWindow(sf::RenderWindow& window)
{
    WindowModeState& state = modeState();
    if (state.reopenDue) {
        state.reopenDue = false;
        state.sizeToSave = false;
        create(window, playerSettingsFile().settings());
        return;
    }
    if (state.sizeToSave && monotonicNanoseconds() - state.lastResizeAt > ResizeSettleNanoseconds) {
        state.sizeToSave = false;
        PlayerSettings next = playerSettingsFile().settings();
        next.windowSize = clampWindowSize(state.lastSize);
        playerSettingsFile().change(next);
    }
}

void onWindowResized(sf::RenderWindow& window, unsigned width, unsigned height)
{
    if (playerSettingsFile().settings().displayMode != DisplayMode::Windowed)
        return; // the borderless window keeps the desktop's size; nothing to follow
    WindowModeState& state = modeState();
    const sf::Vector2u allowed(std::max(width, MinimumWindowWidth), std::max(height, MinimumWindowHeight));
    if (allowed != sf::Vector2u(width, height))
        window.setSize(allowed); // the next Resized event brings the metrics along
    if (allowed == state.lastSize)
        return;
    state.lastSize = allowed;
    followSize(window, allowed.x, allowed.y);
    state.sizeToSave = true;
    state.lastResizeAt = monotonicNanoseconds();
}

} // namespace rz
