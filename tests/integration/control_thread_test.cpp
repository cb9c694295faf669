/*
 * Runs the control thread on a reset network state and checks both of its exits. If quit is raised
 * after the thread logs "control thread", it ends within 100 ms. If quit is raised before it
 * starts, it still logs that line and returns.
 */
#include "net/connection_state.hpp"
#include "net/control_thread.hpp"
#include "net/network.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace rz {
namespace {

using namespace rz::test;

TEST(ControlThread, AnnouncesItselfAndEndsPromptlyAfterTheQuitFlag)
{
    resetNetworkState();
    LogCapture log;
    std::thread control(controlThread);
    // Waiting for that line makes sure the thread has started before the flag goes up.
    ASSERT_TRUE(eventually([&] { return log.contains("control thread"); }, 2s));

    const Clock::time_point quitting = Clock::now();
    connection().quit.store(true);
    control.join();
    EXPECT_LT(Clock::now() - quitting, 100ms); // one 2 ms sleep, with room for a busy machine
    resetNetworkState();
}

TEST(ControlThread, EndsAtOnceWhenStartedAfterTheQuitFlag)
{
    resetNetworkState();
    LogCapture log;
    connection().quit.store(true);
    std::thread control(controlThread);
    control.join();
    EXPECT_TRUE(log.contains("control thread"));
    resetNetworkState();
}

} // namespace
} // namespace rz
