#include "app/client.hpp"

#include "app/actions.hpp"
#include "app/close_signals.hpp"
#include "app/events.hpp"
#include "app/frame_drawables.hpp"
#include "app/frame_report.hpp"
#include "app/frame_state.hpp"
#include "app/graphics_config.hpp"
#include "app/login.hpp"
#include "app/mouse_state.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/status_overlay.hpp"
#include "app/widgets.hpp"
#include "match/particle_store.hpp"
#include "net/input_mode.hpp"
#include "net/lobby_screen.hpp"
#include "net/network.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

namespace rz {

namespace {

const char* const graphicsConfigFile = "gfxcfg.ini";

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

void openWindow(sf::RenderWindow& window, const GraphicsConfig& config)
{
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    window.create(desktop, "rorezido", sf::Style::None, contextSettingsFrom(config));
    placeAtOrigin(window);
    window.setMouseCursorVisible(false);
    window.setVerticalSyncEnabled(true);
    window.setActive(true);
}

void drawFrame(sf::RenderWindow& window, float width, float height)
{
    FrameState& frame = frameState();
    frame.accent.step();

    window.clear(sf::Color::Black);
    drawBackground(window, width, height);
    if (!matchShown())
        drawTopBar(window, frame.caption); // the caption as the previous frame's screen left it

    updateParticles(); // once per frame, before any screen draws or adds effects

    drawCurrentScreen();
    drawStatusOverlay();

    if (!matchRunning())
        drawCursor();

    if (advanceTooltip(frame.tooltip))
        drawAvailablePowerupsPanel(frame.tooltip.alpha);
    window.display();
    frame.timer.tick();
    reportFrame();
}

void runFrameLoop(sf::RenderWindow& window)
{
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();
    FrameState& frame = frameState();

    while (window.isOpen()) {
        if (closeRequested()) {
            window.close();
            break;
        }
        frame.tooltip.hovered = false;
        advanceMouse(mouse(), sf::Mouse::getPosition(window));
        drainEvents(window);
        if (!window.isOpen())
            break;
        captureController(); // after the polling that updates it, before anything reads it
        runControllerShortcuts(controllerButton(6), controllerButton(7));
        drawFrame(window, width, height);
    }
}

} // namespace

int runClient(int argc, char** argv)
{
    installCloseSignals();

    // 1-2: settings registry, then the asset store.
    Settings::instance();
    initializeMetis();
    initializeAssets();
    // 3: the global pseudo-random generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // 4: the ping average starts empty with the network state.

    // 5: graphics configuration.
    const std::optional<GraphicsConfig> config = loadOrCreateGraphicsConfig(graphicsConfigFile);
    if (!config) {
        std::fprintf(stderr, "Cannot read or create %s in the working directory\n", graphicsConfigFile);
        return 1;
    }

    // 6-7: window, display metrics and view.
    sf::RenderWindow window;
    openWindow(window, *config);
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    setUpDisplayMetrics(window, desktop.width, desktop.height);
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();

    // 8: persistent drawables and their fonts.
    buildFrameDrawables(width, height);
    // 9: mouse scale, one horizontal ratio for both axes.
    mouse().scale = width / static_cast<float>(window.getSize().x);

    // 10-11: login.
    logInFromCommandLine(argc, argv);
    // 12: packet and control threads.
    startNetwork();
    // 13: avatar badge and accent target.
    prepareUserBadge();

    // 14: frame loop.
    runFrameLoop(window);

    // Shutdown: quit flag and joins, then the drawables.
    stopNetwork();
    destroyFrameDrawables();
    return 0;
}

} // namespace rz
