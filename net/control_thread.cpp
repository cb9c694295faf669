#include "net/control_thread.hpp"

#include "net/connection_state.hpp"
#include "net/input_direction.hpp"
#include "net/move_sending.hpp"
#include "net/server_link.hpp"
#include "resources/log.hpp"

#include <chrono>
#include <thread>

namespace rz {

namespace {
constexpr std::chrono::milliseconds SendInterval{2};
}

void controlThread()
{
    ConnectionState& link = connection();
    logLine("control thread");
    // A 2 ms beat rather than 2 ms of sleep after the work, so that the time spent sampling and sending does
    // not stretch the period: about 500 messages a second. A beat missed by far is not made up with a burst.
    auto beat = std::chrono::steady_clock::now();
    while (!link.quit.load()) {
        if (sendingAllowed(currentSendConditions())) {
            const sf::Vector2f direction = sampleDirection();
            sendToServer(wire::playerMoveRequest(moveAxis(direction.x), moveAxis(direction.y)));
        }
        beat += SendInterval;
        const auto now = std::chrono::steady_clock::now();
        if (beat < now - SendInterval)
            beat = now;
        std::this_thread::sleep_until(beat);
    }
}

} // namespace rz
