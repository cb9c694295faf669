#include "app/close_signals.hpp"

#include <atomic>
#include <csignal>

namespace rz {

namespace {
std::atomic<bool> closeSignalled{false}; // lock-free: safe to set from a signal handler

void onCloseSignal(int)
{
    closeSignalled.store(true);
}
}

void installCloseSignals()
{
    std::signal(SIGINT, onCloseSignal);
    std::signal(SIGTERM, onCloseSignal);
}

bool closeRequested()
{
    return closeSignalled.load();
}

} // namespace rz
