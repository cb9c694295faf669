/*
 * A signal handler sets a flag that the main thread polls.
 */
#include "server/shutdown_signal.hpp"

#include <chrono>
#include <csignal>
#include <thread>

namespace rz::server {

namespace {
// Written from the handler, so it uses the type the language lets a handler store into.
volatile std::sig_atomic_t shutdownFlag = 0;

extern "C" void onShutdownSignal(int)
{
    shutdownFlag = 1;
}
}

void installShutdownHandlers()
{
    // Zero-initialised, so sa_flags lacks SA_RESTART and calls blocked when the signal arrives
    // return with EINTR.
    struct sigaction action { };
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A client that goes away mid-answer must not end the server.
    std::signal(SIGPIPE, SIG_IGN);
}

bool shutdownRequested()
{
    return shutdownFlag != 0;
}

void waitForShutdownRequest()
{
    while (!shutdownRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace rz::server
