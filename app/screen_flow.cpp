/*
 * Picks the screen the frame loop runs from the connection's client state and, inside a lobby,
 * from the match phase, then sends that frame's update and draw to the chosen screen's functions.
 * An open settings screen comes before all the others. updateCurrentScreen answers the screen it
 * updated, and the caller hands that answer to drawScreen, so a frame draws the same screen it
 * updated. The in-game and results screens read the window size from the settings registry on
 * every frame.
 */
#include "app/background_layer.hpp"
#include "app/frame_state.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/widgets.hpp"
#include "match/arena_geometry.hpp"
#include "match/local_player.hpp"
#include "match/match_group.hpp"
#include "match/match_screen.hpp"
#include "match/team_panels.hpp"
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
    // The phase only counts in the lobby state, so a phase value that outlives the lobby never
    // shows the match.
    return inLobby() && (phase == wire::MatchPhase::Running || phase == wire::MatchPhase::Results);
}

bool matchRunning()
{
    return inLobby() && matchPhase().load() == wire::MatchPhase::Running;
}

void updateInGameScreen()
{
    frameState().caption = "In-game";
    const std::string localName = localPlayerName();
    updateMatchScreen(localName);
    // The automatic Ready goes out only in a frame where inGameReadyDue allows it for the
    // autoReady flag and the local name.
    if (inGameReadyDue(frameState().autoReady, localName))
        sendReady(true);
}

void drawInGameScreen()
{
    sf::RenderTarget* target = widgetTarget();
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();
    // With no widget target the match is not drawn, but the opaque areas below are still covered.
    if (target)
        drawMatchScreen(*target, width, height);
    // The top strip, the arena and the team panels are opaque: the background beneath them never shows.
    coverBackground(sf::FloatRect(0.0f, 0.0f, width, 50.0f));
    const ArenaFrame arena = arenaFrame(width, height);
    // The arena's cover is 2 units wider on each side, so an arena of side 600 covers a 604 x 604
    // square that starts 2 units above and to the left of it.
    coverBackground(sf::FloatRect(arena.x - 2.0f, arena.y - 2.0f, arena.side + 4.0f, arena.side + 4.0f));
    // Walks the team numbers from yellow to green inclusive, one panel area each, so those team
    // constants must be consecutive.
    for (std::int32_t team = wire::TeamYellow; team <= wire::TeamGreen; ++team)
        coverBackground(teamPanelArea(team, width, height));
}

void updateResults()
{
    frameState().caption = "Results";
    Settings& settings = Settings::instance();
    updateResultsScreen(localPlayerName(), settings.get("window.width").asFloat(),
                        settings.get("window.height").asFloat());
}

void drawResults()
{
    sf::RenderTarget* target = widgetTarget();
    Settings& settings = Settings::instance();
    if (target)
        drawResultsScreen(*target, settings.get("window.width").asFloat(), settings.get("window.height").asFloat());
}

Screen screenOfState()
{
    switch (connection().clientState.load()) {
    case ClientState::MainMenu: return Screen::MainMenu;
    case ClientState::Joining: return Screen::Joining;
    case ClientState::InLobby:
        switch (matchPhase().load()) {
        case wire::MatchPhase::Running: return Screen::InGame;
        case wire::MatchPhase::Results: return Screen::Results;
        // In the lobby, any phase other than Running or Results shows the ordinary lobby screen.
        default: return Screen::Lobby;
        }
    case ClientState::Statistics: return Screen::Statistics;
    }
    // Reached only for a client state that the switch does not list.
    return Screen::MainMenu;
}

Screen updateCurrentScreen()
{
    // The settings update can close the screen, through Back or because the screen it was opened
    // from no longer shows. The second check lets a screen closed this frame give way at once to
    // the state's own screen.
    if (settingsScreenOpen()) {
        updateSettingsScreen();
        if (settingsScreenOpen())
            return Screen::Settings;
    }
    const Screen screen = screenOfState();
    switch (screen) {
    // screenOfState never answers Settings; this case only keeps the switch complete.
    case Screen::Settings: break;
    case Screen::MainMenu: updateMainMenu(); break;
    case Screen::Joining: frameState().caption = "Joining Lobby..."; break;
    case Screen::Lobby: updateLobbyScreen(); break;
    case Screen::InGame: updateInGameScreen(); break;
    case Screen::Results: updateResults(); break;
    case Screen::Statistics: updateStatsScreen(); break;
    }
    return screen;
}

void drawScreen(Screen screen)
{
    switch (screen) {
    case Screen::Settings: drawSettingsScreen(); break;
    case Screen::MainMenu: drawMainMenu(); break;
    case Screen::Joining: break; // only the caption
    case Screen::Lobby: drawLobbyScreen(); break;
    case Screen::InGame: drawInGameScreen(); break;
    case Screen::Results: drawResults(); break;
    case Screen::Statistics: drawStatsScreen(); break;
    }
}

} // namespace rz
