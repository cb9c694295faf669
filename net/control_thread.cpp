#include "net/control_thread.hpp"

#include "net/connection_state.hpp"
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
        // The input direction is sent from here once matches are played.
        sleepMilliseconds(SendIntervalMilliseconds);
    }
}

} // namespace rz
