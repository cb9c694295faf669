#include "app/frame_state.hpp"
#include "app/screens.hpp"

namespace rz {

void drawMainMenu()
{
    frameState().caption = "Main Menu";
    // The lobby list, the user's card and the Play/Stats/Quit buttons come with the main-menu work.
}

} // namespace rz
