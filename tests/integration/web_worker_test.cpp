// The web worker: one job per key, a bounded queue, and a stop that ends the calls in flight at once.
#include "online/http_client.hpp"
#include "online/web_worker.hpp"
#include "tests/support/fake_web_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using rz::test::FakeWebService;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(WebWorker, AKeyQueuedOrRunningIsNotQueuedTwiceAndTheQueueIsBounded)
{
    rz::WebWorker worker(1, 2);
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int runs = 0;
    ASSERT_TRUE(worker.enqueue("a", [&] {
        ++runs;
        started.set_value();
        released.wait();
    }));
    started.get_future().wait(); // "a" runs: the queue is empty again
    EXPECT_FALSE(worker.enqueue("a", [&] { ++runs; })) << "running";
    EXPECT_TRUE(worker.enqueue("b", [&] { ++runs; }));
    EXPECT_FALSE(worker.enqueue("b", [&] { ++runs; })) << "queued";
    EXPECT_TRUE(worker.enqueue("c", [&] { ++runs; }));
    EXPECT_FALSE(worker.enqueue("d", [&] { ++runs; })) << "the queue holds two";
    release.set_value();
    ASSERT_TRUE(worker.waitIdle(10s));
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(worker.enqueue("a", [&] { ++runs; })) << "done: the key may come again";
    ASSERT_TRUE(worker.waitIdle(10s));
    EXPECT_EQ(runs, 4);
}

TEST(WebWorker, StopEndsACallInFlightAtOnceAndRefusesLaterJobs)
{
    FakeWebService silent(FakeWebService::Behaviour::NeverAnswer);
    ::setenv("RZ_WEB_URL", silent.webUrl().c_str(), 1);
    rz::WebWorker worker(1, 8); // one thread: the second job waits in the queue behind the stalled call
    std::promise<std::string> answer;
    ASSERT_TRUE(worker.enqueue(
        "stats", [&] { answer.set_value(rz::webCall("POST", "./php/endpoints/gearstats.php", "token=&op=3")); }));
    ASSERT_TRUE(worker.enqueue("queued", [] { ADD_FAILURE() << "a queued job ran after the stop"; }));
    const Clock::time_point until = Clock::now() + 10s;
    while (silent.requestCount("/./php/endpoints/gearstats.php") == 0 && Clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(silent.requestCount("/./php/endpoints/gearstats.php"), 1);

    const Clock::time_point stopping = Clock::now();
    worker.stop();
    const auto took = Clock::now() - stopping;
    // Far below the 10 s call bound the call would otherwise run to.
    EXPECT_LT(took, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(answer.get_future().get(), "");
    EXPECT_FALSE(worker.enqueue("later", [] {}));
}

} // namespace
