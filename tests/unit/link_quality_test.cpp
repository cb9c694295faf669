// The loss and jitter figures of the status overlay's second line, from timelines of Pings and Pongs.
#include "net/link_quality.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rz::LinkQuality;

// One event of a timeline: a Ping leaving (roundTrip < 0) or a Pong with its round trip.
struct Event {
    int roundTrip;
};
constexpr Event Ping{-1};
Event pong(int milliseconds)
{
    return {milliseconds};
}

std::vector<Event> repeat(const std::vector<Event>& pattern, int times)
{
    std::vector<Event> timeline;
    for (int i = 0; i < times; ++i)
        timeline.insert(timeline.end(), pattern.begin(), pattern.end());
    return timeline;
}

struct Timeline {
    std::string name;
    std::vector<Event> events;
    std::optional<int> loss;
    float jitter;
};

LinkQuality play(const std::vector<Event>& events)
{
    LinkQuality quality;
    for (const Event& event : events) {
        if (event.roundTrip < 0)
            quality.pingSent();
        else
            quality.pongReceived(event.roundTrip);
    }
    return quality;
}

TEST(LinkQualityTest, TimelinesGiveTheirLossAndJitter)
{
    const std::vector<Timeline> timelines = {
        {"nothing sent", {}, std::nullopt, 0.0f},
        {"two Pings are too few for a loss", {Ping, Ping}, std::nullopt, 0.0f},
        {"three answered Pings", {Ping, pong(40), Ping, pong(50), Ping, pong(40)}, 0, 10.0f},
        // The Ping in flight is sent but not yet lost.
        {"the third Ping still waits", {Ping, pong(40), Ping, pong(40), Ping}, 0, 0.0f},
        {"one of four lost", {Ping, pong(30), Ping, Ping, pong(60), Ping, pong(30)}, 25, 30.0f},
        // Nine of twenty lost: the twentieth still waits.
        {"every other Pong withheld", repeat({Ping, pong(20), Ping}, 10), 45, 0.0f},
        {"nothing answered", repeat({Ping}, 5), 80, 0.0f},
        // A second Pong for one Ping neither answers the next Ping nor counts as a round trip.
        {"a duplicated Pong", {Ping, pong(40), pong(400), Ping, pong(40), Ping, pong(40)}, 0, 0.0f},
        {"a Pong before any Ping", {pong(10), Ping, pong(20), Ping, pong(30), Ping, pong(40)}, 0, 10.0f},
    };
    for (const Timeline& timeline : timelines) {
        SCOPED_TRACE(timeline.name);
        const LinkQuality quality = play(timeline.events);
        EXPECT_EQ(quality.lossPercent(), timeline.loss);
        EXPECT_FLOAT_EQ(quality.jitterMilliseconds(), timeline.jitter);
    }
}

TEST(LinkQualityTest, OnlyTheLastTwentyPingsCount)
{
    // Ten lost Pings long ago, then twenty answered ones: the losses have left the window.
    std::vector<Event> events = repeat({Ping}, 10);
    std::vector<Event> answered = repeat({Ping, pong(50)}, 20);
    events.insert(events.end(), answered.begin(), answered.end());
    EXPECT_EQ(play(events).lossPercent(), 0);

    // Twenty answered, then five lost (the newest still waiting): four lost of the last twenty.
    events = repeat({Ping, pong(50)}, 20);
    std::vector<Event> lost = repeat({Ping}, 5);
    events.insert(events.end(), lost.begin(), lost.end());
    EXPECT_EQ(play(events).lossPercent(), 20);
}

TEST(LinkQualityTest, JitterUsesTheLastTwentyAnsweredPings)
{
    // Wild round trips first, then twenty steady ones 10 ms apart in turn: only the steady ones count.
    std::vector<Event> events = {Ping, pong(10), Ping, pong(900), Ping, pong(10)};
    for (int i = 0; i < 20; ++i) {
        events.push_back(Ping);
        events.push_back(pong(i % 2 == 0 ? 100 : 110));
    }
    EXPECT_FLOAT_EQ(play(events).jitterMilliseconds(), 10.0f);

    // Lost Pings between answers do not break the sequence of round trips.
    EXPECT_FLOAT_EQ(play({Ping, pong(100), Ping, Ping, Ping, pong(130), Ping, pong(100)}).jitterMilliseconds(), 30.0f);
}

} // namespace
