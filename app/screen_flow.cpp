#include "app/frame_state.hpp"
#include "app/screens.hpp"
#include "match/match_phase.hpp"
#include "match/match_screen.hpp"
#include "net/connection_state.hpp"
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
        case 2: drawMatchScreen(); break;
        case 3: drawResultsScreen(); break;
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
