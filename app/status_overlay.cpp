#include "app/status_overlay.hpp"

#include "net/network.hpp"

namespace rz {

void drawStatusOverlay()
{
    // The ping and frame-rate texts come with the overlay work; the loss-of-contact rule runs every frame.
    checkLossOfContact();
}

} // namespace rz
