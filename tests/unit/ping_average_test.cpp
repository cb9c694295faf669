/*
 * Tests PingAverage: each add returns the mean of the samples held so far, and once ten are held
 * each new sample overwrites the oldest.
 */
#include "net/ping_average.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(PingAverage, MeanOfWhatIsHeldThenOfTheLastTen)
{
    PingAverage average;
    EXPECT_FLOAT_EQ(average.add(30), 30);
    EXPECT_FLOAT_EQ(average.add(60), 45);
    EXPECT_FLOAT_EQ(average.add(90), 60);
    for (int i = 0; i < 9; ++i)
        average.add(20);
    EXPECT_FLOAT_EQ(average.mean(), (90 + 9 * 20) / 10.0f); // 30 and 60 already overwritten
    EXPECT_FLOAT_EQ(average.add(20), 20);
    EXPECT_EQ(average.sampleCount(), 10u);
}

} // namespace
} // namespace rz
