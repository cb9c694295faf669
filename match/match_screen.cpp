#include "match/match_screen.hpp"

namespace rz {

void drawMatchScreen()
{
    // The arena, the players and the HUD come with the match-rendering work.
}

void drawResultsScreen()
{
    // The results panel comes with the HUD work.
}

} // namespace rz
