#include "net/lobby_screen.hpp"

namespace rz {

void drawLobbyScreen()
{
    // Cards, rules, chat and its caption come with the lobby-screen work.
}

} // namespace rz
