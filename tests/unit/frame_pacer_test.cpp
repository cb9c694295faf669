/*
 * FramePacer takes a display refresh rate and the time in nanoseconds of each presented frame. It
 * becomes engaged once frames have come faster than allowed for two unbroken seconds. The cases
 * place that line at 1.5 times the refresh rate (60 when the rate is 0) and at most 300 a second.
 * The tests feed evenly spaced synthetic times. frameLimitFor then turns player settings, a
 * boolean whose false value brings in the background limit, and the cap rate into one frame limit.
 */
#include "app/applied_settings.hpp"
#include "app/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace rz {
namespace {

// All times are in nanoseconds.
constexpr std::int64_t second = 1'000'000'000;

// Feeds `fps` evenly spaced frames for `seconds` from `start`; returns the time after the last frame.
std::int64_t run(FramePacer& pacer, std::int64_t start, double fps, double seconds)
{
    // The step truncates, so 60 fps gives 16,666,666 ns. Frames are fed while t < end, so 10 s at
    // 60 fps presents 601 frames.
    const std::int64_t step = static_cast<std::int64_t>(second / fps);
    const std::int64_t end = start + static_cast<std::int64_t>(seconds * second);
    std::int64_t t = start;
    for (; t < end; t += step)
        pacer.framePresented(t);
    // The time returned is that of the next frame on the same grid, so chained runs continue
    // without a gap.
    return t;
}

TEST(FramePacer, EngagesOnlyAfterTwoSecondsTooFast)
{
    struct Case {
        const char* what;
        int refresh;
        double fps;
        double seconds;
        bool engaged;
    };
    const Case cases[] = {
        {"paced by vertical sync at 60 Hz", 60, 60.0, 10.0, false},
        {"just under 1.5 x 60", 60, 88.0, 10.0, false},
        {"95 frames on a 60 Hz display", 60, 95.0, 3.0, true},
        {"too fast, but only for 1.5 s", 60, 500.0, 1.5, false},
        {"unknown refresh counts as 60", 0, 120.0, 3.0, true},
        {"144 Hz display paced at 144", 144, 144.0, 10.0, false},
        {"240 Hz display at 320: past 300 a second", 240, 320.0, 3.0, true},
        {"240 Hz display at 290", 240, 290.0, 10.0, false},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.refresh);
        run(pacer, 5 * second, c.fps, c.seconds);
        EXPECT_EQ(pacer.engaged(), c.engaged) << c.what;
    }
}

TEST(FramePacer, ASlowStretchStartsTheTwoSecondsAgain)
{
    FramePacer pacer(60);
    std::int64_t t = run(pacer, 0, 400.0, 1.5);
    // 1.0 s at 30 fps is slow and ends the too-fast stretch. The 1.5 s stretch after it starts the
    // count again, and another 1.0 s at 400 fps brings that stretch to 2.5 s.
    t = run(pacer, t, 30.0, 1.0); // a load stalls the loop
    t = run(pacer, t, 400.0, 1.5);
    EXPECT_FALSE(pacer.engaged()) << "never two seconds in one run";
    run(pacer, t, 400.0, 1.0);
    EXPECT_TRUE(pacer.engaged());
}

TEST(FramePacer, ReportsEngagementOnceAtTheRefreshRate)
{
    FramePacer unknown(0);
    FramePacer known(75);
    run(unknown, 0, 1000.0, 2.5);
    run(known, 0, 1000.0, 2.5);
    // The cap rate is the refresh rate, or 60 when it is unknown.
    EXPECT_EQ(unknown.capRate(), 60u);
    EXPECT_EQ(known.capRate(), 75u);
    // takeEngagement reports the engagement once, then false.
    EXPECT_TRUE(known.takeEngagement());
    EXPECT_FALSE(known.takeEngagement()) << "applied once";
    run(known, 3 * second, 20.0, 5.0);
    // Once engaged, the pacer stays engaged even at 20 fps.
    EXPECT_TRUE(known.engaged()) << "a capped loop cannot show vertical sync working again";
}

TEST(FramePacer, TheCapStandsInForAnUnsetLimitAndTheBackgroundLimitStillHolds)
{
    PlayerSettings settings;
    // With frameLimit at 0 and the boolean true, the cap of 60 is used. A frameLimit of 144
    // overrides it.
    EXPECT_EQ(frameLimitFor(settings, true, 60), 60u) << "no limit of the player's: the cap";
    settings.frameLimit = 144;
    EXPECT_EQ(frameLimitFor(settings, true, 60), 144u) << "the player's limit says otherwise";
    settings.frameLimit = 0;
    settings.backgroundFrameLimit = 10;
    EXPECT_EQ(frameLimitFor(settings, false, 60), 10u);
    settings.backgroundFrameLimit = 200;
    // With the boolean false, the result is the smaller of the background limit and the cap:
    // min(200, 60) = 60, while a background limit of 10 gives 10.
    EXPECT_EQ(frameLimitFor(settings, false, 60), 60u) << "the lower of the two";
    EXPECT_EQ(frameLimitFor(settings, true, 60), 60u);
}

} // namespace
} // namespace rz
