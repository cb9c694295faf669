/*
 * Tests rz::Countdown. start takes seconds and keeps a whole number of milliseconds, while expired
 * and remaining compare the time elapsed against it. forceExpire ends the run at once, and
 * setPaused keeps it from expiring. The cases cover a timer never started, zero and
 * sub-millisecond durations, a pause, and durations beyond the 32-bit range, which are held at its
 * limits.
 */
#include "resources/countdown.hpp"
#include "resources/platform.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Countdown, NeverStartedExpiresAtFirstCheck)
{
    rz::sleepMilliseconds(2);
    rz::Countdown timer;
    EXPECT_TRUE(timer.expired());
    EXPECT_EQ(timer.remaining(), 0);
}

TEST(Countdown, ZeroDurationIsExpiredAtOnce)
{
    rz::Countdown timer;
    timer.start(0.0);
    EXPECT_TRUE(timer.expired());
    // 0.0009 s is 0.9 ms, which truncates to a zero duration.
    timer.start(0.0009); // truncates to 0 ms
    EXPECT_TRUE(timer.expired());
}

TEST(Countdown, RunsForItsDurationThenStaysExpired)
{
    rz::Countdown timer;
    timer.start(60.0);
    EXPECT_FALSE(timer.expired());
    EXPECT_GT(timer.remaining(), 59000);
    EXPECT_LE(timer.remaining(), 60000);
    timer.forceExpire();
    EXPECT_TRUE(timer.expired());
    EXPECT_EQ(timer.remaining(), 0);

    timer.start(0.02);
    // This polls in 1 ms sleeps until the 20 ms run ends. remaining then reports 0 and never a
    // negative value.
    while (!timer.expired())
        rz::sleepMilliseconds(1);
    EXPECT_EQ(timer.remaining(), 0);
}

TEST(Countdown, PausedNeverExpires)
{
    rz::Countdown timer;
    timer.start(0.0);
    timer.setPaused(true);
    EXPECT_FALSE(timer.expired());
    timer.setPaused(false);
    // The pause cleared the flag; a zero duration still counts as run out once elapsed > 0.
    rz::sleepMilliseconds(2);
    EXPECT_TRUE(timer.expired());
}

TEST(Countdown, HugeDurationsSaturate)
{
    rz::Countdown timer;
    timer.start(1e12);
    // 1e12 s in milliseconds is far beyond a 32-bit int, so it is held at the largest value. -1e12
    // goes to the smallest, and that counts as already expired.
    EXPECT_EQ(timer.durationMilliseconds(), 2147483647);
    EXPECT_FALSE(timer.expired());
    timer.start(-1e12);
    EXPECT_EQ(timer.durationMilliseconds(), -2147483647 - 1);
    EXPECT_TRUE(timer.expired());
}

} // namespace
