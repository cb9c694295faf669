#include "app/client.hpp"

#include "app/actions.hpp"
#include "app/applied_settings.hpp"
#include "app/attention.hpp"
#include "app/background_layer.hpp"
#include "app/close_signals.hpp"
#include "app/desktop_session.hpp"
#include "app/display_check.hpp"
#include "app/display_refresh.hpp"
#include "app/events.hpp"
#include "app/frame_drawables.hpp"
#include "app/frame_pacer.hpp"
#include "app/frame_report.hpp"
#include "app/frame_state.hpp"
#include "app/graphics_config.hpp"
#include "app/login.hpp"
#include "app/mouse_state.hpp"
#include "app/player_settings.hpp"
#include "app/screens.hpp"
#include "app/screenshots.hpp"
#include "app/settings.hpp"
#include "app/status_overlay.hpp"
#include "app/widgets.hpp"
#include "app/window_mode.hpp"
#include "match/arena_base_layer.hpp"
#include "match/particle_store.hpp"
#include "net/input_mode.hpp"
#include "app/lobby_screen.hpp"
#include "net/network.hpp"
#include "online/web_worker.hpp"
#include "resources/asset_store.hpp"
#include "resources/log.hpp"
#include "resources/platform.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace rz {

namespace {

const char* const graphicsConfigFile = "gfxcfg.ini";

void drawFrame(sf::RenderWindow& window)
{
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();
    FrameState& frame = frameState();
    frame.accent.step();

    // The background holds what the previous frame's screen laid on it; a frame that changes the screen draws
    // it again, plain.
    static Screen shownScreen = Screen::MainMenu;
    const std::string caption = frame.caption; // as the previous frame's screen left it
    beginBackgroundFrame(static_cast<int>(shownScreen));
    drawBackground(window, width, height);
    if (!matchShown())
        drawTopBar(window, caption);

    updateParticles(); // once per frame, before any screen draws or adds effects
    applyLandedWebResults();

    const Screen screen = updateCurrentScreen();
    if (screen != shownScreen) {
        shownScreen = screen;
        beginBackgroundFrame(static_cast<int>(screen));
        drawBackground(window, width, height);
        if (!matchShown())
            drawTopBar(window, caption);
    }
    drawScreen(screen);
    drawStatusOverlay();
    checkLossOfContact(); // after the overlay, which shows this frame the link as the frame began

    if (!matchRunning())
        drawCursor();

    if (advanceTooltip(frame.tooltip))
        drawAvailablePowerupsPanel(frame.tooltip.alpha);
    captureRequestedScreenshot(window); // the frame as the player sees it, without the notice below
    drawScreenshotNotice(window, height);
    window.display();
    frame.timer.tick();
    reportFrame();
}

void runFrameLoop(sf::RenderWindow& window)
{
    FrameState& frame = frameState();
    FramePacer pacer(displayRefreshRate());

    while (window.isOpen()) {
        if (closeRequested()) {
            window.close();
            break;
        }
        maintainWindow(window); // a new display mode or a settled resize, between frames
        frame.tooltip.hovered = false;
        advanceMouse(mouse(), sf::Mouse::getPosition(window));
        drainEvents(window);
        if (!window.isOpen())
            break;
        updateAttention();   // after the focus events, before the screens
        captureController(); // after the polling that updates it, before anything reads it
        runControllerShortcuts(controllerButton(6), controllerButton(7));
        drawFrame(window);
        pacer.framePresented(monotonicNanoseconds());
        if (pacer.takeEngagement()) {
            logLine("Vertical sync does not pace the frames: capped at " + std::to_string(pacer.capRate())
                    + " a second");
            engageSafetyFrameCap(pacer.capRate(), &window);
        }
    }
}

} // namespace

int runClient(int argc, char** argv)
{
    if (versionRequested(argc, argv)) {
        printVersion();
        return 0;
    }
    // The asset store's first texture already needs the display (the window library aborts without one).
    if (const std::optional<std::string> problem = unreachableDisplay()) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return 1;
    }
    startSessionFiles();
    installCloseSignals();

    // The settings registry, then the asset store that reads it.
    Settings::instance();
    initializeMetis();
    initializeAssets();
    // The global pseudo-random generator (match track choice, particle jitter).
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The graphics configuration (gfxcfg.ini), before the window it shapes. The ping average starts empty with
    // the network state, so it needs nothing here.
    const std::optional<GraphicsConfig> config = loadOrCreateGraphicsConfig(graphicsConfigFile);
    if (!config) {
        std::fprintf(stderr, "Cannot read or create %s in the working directory\n", graphicsConfigFile);
        return 1;
    }

    // The player's settings.ini: never stops the client, whatever it holds.
    playerSettingsFile().load();

    // The window in the player's mode, the display metrics, the view and the mouse scale (one horizontal ratio
    // for both axes); the volumes, keys and frame limit apply from here on.
    sf::RenderWindow window;
    openGameWindow(window, *config, playerSettingsFile().settings());
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    recordGraphics(desktop.width, desktop.height);
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();

    // The drawables kept between frames, and their fonts.
    buildFrameDrawables(width, height);

    // Login with the command line's token, before any thread talks to the servers.
    logInFromCommandLine(argc, argv);
    // The packet and control threads.
    startNetwork();
    // The local user's avatar badge and the accent colour's target.
    prepareUserBadge();

    // The frame loop, until the window closes.
    runFrameLoop(window);

    // Shutdown: quit flag and joins, the web worker's calls ended and its threads joined, then the drawables.
    stopNetwork();
    webWorker().stop();
    stopScreenshotWriter();
    destroyFrameDrawables();
    releaseArenaBase();
    return 0;
}

} // namespace rz
