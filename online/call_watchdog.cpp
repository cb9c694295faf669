#include "online/call_watchdog.hpp"

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace rz {

namespace {
thread_local const std::atomic<bool>* threadCancel = nullptr;

// A cancelled call is stopped again at this interval until it has ended: a stop that lands before the
// library has opened its socket does nothing.
constexpr auto RestopInterval = std::chrono::milliseconds(50);
}

class CallWatchdog {
public:
    // Never destroyed: a call guard may end during static destruction, and the thread outlives main.
    static CallWatchdog& instance()
    {
        static CallWatchdog* const watchdog = new CallWatchdog;
        return *watchdog;
    }

    void add(CallWatch* call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!started) {
            std::thread([this] { run(); }).detach();
            started = true;
        }
        calls.insert(call);
        wake.notify_one();
    }

    void remove(CallWatch* call)
    {
        std::lock_guard<std::mutex> lock(mutex); // waits out a stop in progress on this call
        calls.erase(call);
    }

    void kick()
    {
        std::lock_guard<std::mutex> lock(mutex);
        wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            auto next = now + std::chrono::seconds(60);
            for (CallWatch* call : calls) {
                const bool cancelled = call->cancel && call->cancel->load();
                if (cancelled || call->deadline <= now) {
                    call->stop();
                    next = std::min(next, now + RestopInterval);
                } else {
                    next = std::min(next, call->deadline);
                }
            }
            wake.wait_until(lock, next);
        }
    }

    std::mutex mutex; // guards calls and started; held while a call is stopped
    std::condition_variable wake;
    std::set<CallWatch*> calls;
    bool started = false;
};

CallWatch::CallWatch(std::chrono::steady_clock::time_point callDeadline, const std::atomic<bool>* cancelFlag,
                     std::function<void()> stopCall)
    : deadline(callDeadline)
    , cancel(cancelFlag)
    , stop(std::move(stopCall))
{
    CallWatchdog::instance().add(this);
}

CallWatch::~CallWatch()
{
    CallWatchdog::instance().remove(this);
}

void setThreadCancelFlag(const std::atomic<bool>* flag)
{
    threadCancel = flag;
}

const std::atomic<bool>* threadCancelFlag()
{
    return threadCancel;
}

void stopCancelledCalls()
{
    CallWatchdog::instance().kick(); // the watchdog reads the flags itself
}

} // namespace rz
