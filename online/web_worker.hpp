#pragma once
// Web calls after start-up run here, on two background threads, so that neither the frame loop nor the packet
// thread ever waits on the web service. Each job carries a key: a key already queued or running is not queued
// again, and the queue is bounded. The caches (users, rank colours, avatars, global statistics) fill their
// entries in place when a job lands.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace rz {

class WebWorker {
public:
    explicit WebWorker(std::size_t threadCount = 2, std::size_t queueCapacity = 256);
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // Queues `job` under `key` (the threads start with the first job). False, and nothing queued, when the key
    // is already queued or running, the queue is full, or the worker has stopped.
    bool enqueue(const std::string& key, std::function<void()> job);

    // Drops the queued jobs, ends the calls in flight at once and joins the threads. For good: later jobs are
    // refused. Jobs cut short write nothing to the caches worth keeping: their calls answer empty.
    void stop();

    // True once nothing is queued or running; false at the deadline. For tests and measurements.
    bool waitIdle(std::chrono::milliseconds timeout);

private:
    struct Job {
        std::string key;
        std::function<void()> run;
    };
    void runJobs();

    const std::size_t threadCount;
    const std::size_t queueCapacity;
    std::atomic<bool> stopping{false}; // the calls of this worker's threads obey it

    std::mutex mutex; // guards everything below
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> queue;
    std::set<std::string> keys; // queued or running
    std::vector<std::thread> threads;
};

// The client's worker; the frame loop stops it at shutdown, after the network threads.
WebWorker& webWorker();

// Counts the lookups (users, rank colours) that have landed; the packet thread re-applies the roster when it moves.
std::uint64_t landedLookups();
void noteLookupLanded();

} // namespace rz
