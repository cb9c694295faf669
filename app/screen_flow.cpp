#include "app/frame_state.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/widgets.hpp"
#include "match/local_player.hpp"
#include "match/match_phase.hpp"
#include "match/match_screen.hpp"
#include "net/connection_state.hpp"
#include "net/network.hpp"
#include "app/lobby_screen.hpp"

namespace rz {

namespace {
bool inLobby()
{
    return connection().clientState.load() == ClientState::InLobby;
}
}

bool matchShown()
{
    const wire::MatchPhase phase = matchPhase().load();
    return inLobby() && (phase == wire::MatchPhase::Running || phase == wire::MatchPhase::Results);
}

bool matchRunning()
{
    return inLobby() && matchPhase().load() == wire::MatchPhase::Running;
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
    if (settingsScreenOpen()) {
        drawSettingsScreen();
        if (settingsScreenOpen())
            return;
    }
    switch (connection().clientState.load()) {
    case ClientState::MainMenu:
        drawMainMenu();
        break;
    case ClientState::Joining:
        drawJoiningScreen();
        break;
    case ClientState::InLobby:
        switch (matchPhase().load()) {
        case wire::MatchPhase::Running: drawInGameScreen(); break;
        case wire::MatchPhase::Results: drawResults(); break;
        default: drawLobbyScreen(); break;
        }
        break;
    case ClientState::Statistics:
        drawStatsScreen();
        break;
    }
}

} // namespace rz
