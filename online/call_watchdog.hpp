#pragma once
// Ends web calls that run past their deadline or whose caller has been told to stop. The HTTP library times
// out each read on its own, but a service that trickles one byte a second never trips a per-read timeout: a
// watchdog thread shuts such a call's socket down from outside.
#include <atomic>
#include <chrono>
#include <functional>

namespace rz {

// Registers one call for as long as it lives. `stop` closes the call's connection; it is run from the
// watchdog's thread, never after the guard is destroyed.
class CallWatch {
public:
    CallWatch(std::chrono::steady_clock::time_point deadline, const std::atomic<bool>* cancel,
              std::function<void()> stop);
    ~CallWatch();
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

private:
    std::chrono::steady_clock::time_point deadline;
    const std::atomic<bool>* cancel;
    std::function<void()> stop;
    friend class CallWatchdog;
};

// The stop flag that the calls made on this thread obey (the web worker sets its own); null: none.
void setThreadCancelFlag(const std::atomic<bool>* flag);
const std::atomic<bool>* threadCancelFlag();

// After a stop flag has been set: ends at once every call in flight that obeys it.
void stopCancelledCalls();

} // namespace rz
