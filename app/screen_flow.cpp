#include "app/frame_state.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/widgets.hpp"
#include "match/local_player.hpp"
#include "match/match_phase.hpp"
#include "match/match_screen.hpp"
#include "net/connection_state.hpp"
#include "net/network.hpp"
#include "net/lobby_screen.hpp"

namespace rz {

namespace {
bool inLobby()
{
    return connection().clientState.load() == 2;
}
}

bool matchShown()
{
    const std::int32_t phase = matchPhase().load();
    return inLobby() && (phase == 2 || phase == 3);
}

bool matchRunning()
{
    return inLobby() && matchPhase().load() == 2;
}

void drawInGameScreen()
{
    frameState().caption = "In-game";
    sf::RenderTarget* target = widgetTarget();
    Settings& settings = Settings::instance();
    const std::string localName = localPlayerName();
    if (target)
        drawMatchScreen(*target, settings.get("window.width").asFloat(), settings.get("window.height").asFloat(),
                        localName);
    if (inGameReadyDue(localName))
        sendReady(true);
}

void drawResults()
{
    frameState().caption = "Results";
    sf::RenderTarget* target = widgetTarget();
    Settings& settings = Settings::instance();
    if (target)
        drawResultsScreen(*target, settings.get("window.width").asFloat(), settings.get("window.height").asFloat(),
                          localPlayerName());
}

void drawJoiningScreen()
{
    frameState().caption = "Joining Lobby...";
}

void drawCurrentScreen()
{
    switch (connection().clientState.load()) {
    case 0:
        drawMainMenu();
        break;
    case 1:
        drawJoiningScreen();
        break;
    case 2:
        switch (matchPhase().load()) {
        case 2: drawInGameScreen(); break;
        case 3: drawResults(); break;
        default: drawLobbyScreen(); break;
        }
        break;
    case 4:
        drawStatsScreen();
        break;
    default:
        break;
    }
}

} // namespace rz
