/*
 * Runs keyed jobs on threads that share one mutex-guarded deque and key set. enqueue records a key
 * and its job. runJobs pops jobs and runs them unlocked, and frees the key only after the job and
 * its captures are gone. stop raises the shared stopping flag, drops queued jobs and joins the
 * threads. waitIdle watches the key set, which covers both queued and running jobs.
 */
#include "online/web_worker.hpp"

#include "online/call_watchdog.hpp"

namespace rz {

namespace {
// Atomic, so noteLookupLanded and landedLookups need no lock.
std::atomic<std::uint64_t> lookupsLanded{0};
}

WebWorker::WebWorker(std::size_t threads, std::size_t capacity)
    : threadCount(threads)
    , queueCapacity(capacity)
{
}

WebWorker::~WebWorker()
{
    // A stop that already ran leaves no threads to join.
    stop();
}

bool WebWorker::enqueue(const std::string& key, std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping.load() || queue.size() >= queueCapacity || keys.count(key) != 0)
        return false;
    // Threads start under the lock with the first accepted job, so a worker that is never used
    // spawns none.
    if (threads.empty())
        for (std::size_t i = 0; i < threadCount; ++i)
            threads.emplace_back([this] { runJobs(); });
    keys.insert(key);
    queue.push_back(Job{key, std::move(job)});
    wake.notify_one();
    return true;
}

void WebWorker::stop()
{
    std::vector<std::thread> joining;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping.store(true);
        for (const Job& job : queue)
            keys.erase(job.key);
        queue.clear();
        // The threads are taken out under the lock but joined after it is released, because each
        // one must relock the mutex to see stopping and return.
        joining.swap(threads);
        wake.notify_all();
        idle.notify_all();
    }
    stopCancelledCalls();
    for (std::thread& thread : joining)
        thread.join();
}

bool WebWorker::waitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex);
    return idle.wait_for(lock, timeout, [this] { return keys.empty(); });
}

void WebWorker::runJobs()
{
    setThreadCancelFlag(&stopping);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping.load() || !queue.empty(); });
        // This is checked before the queue, so jobs still queued at stop never run.
        if (stopping.load())
            return;
        Job job = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        job.run();
        job.run = nullptr; // whatever the job captured goes before the key is free again
        lock.lock();
        // The key is freed only after the job returns, so the same key stays refused while its job
        // runs.
        keys.erase(job.key);
        if (keys.empty())
            idle.notify_all();
    }
}

WebWorker& webWorker()
{
    // Built on first call with two threads and a capacity of 256; its destructor stops it at
    // program exit.
    static WebWorker worker;
    return worker;
}

std::uint64_t landedLookups()
{
    return lookupsLanded.load();
}

void noteLookupLanded()
{
    lookupsLanded.fetch_add(1);
}

} // namespace rz
