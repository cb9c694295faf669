#include "app/frame_state.hpp"
#include "app/screens.hpp"

namespace rz {

void drawStatsScreen()
{
    frameState().caption = "Stats";
    // The win-rate charts come with the statistics work.
}

} // namespace rz
