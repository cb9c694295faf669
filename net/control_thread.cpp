#include "net/control_thread.hpp"

#include "net/connection_state.hpp"
#include "net/input_direction.hpp"
#include "net/move_sending.hpp"
#include "net/server_link.hpp"
#include "resources/log.hpp"
#include "resources/platform.hpp"

namespace rz {

namespace {
constexpr int SendIntervalMilliseconds = 2;
}

void controlThread()
{
    ConnectionState& link = connection();
    logLine("control thread");
    while (!link.quit.load()) {
        if (sendingAllowed(currentSendConditions())) {
            const sf::Vector2f direction = sampleDirection();
            sendToServer(wire::playerMoveRequest(moveAxis(direction.x), moveAxis(direction.y)));
        }
        sleepMilliseconds(SendIntervalMilliseconds);
    }
}

} // namespace rz
