#pragma once
// How well the link to the game server carries Pings: the share of recent Pings that went unanswered and how much
// the round trip wobbles. Pongs carry no sequence number, so a Pong answers the one Ping in flight, and a Ping still
// unanswered when the next one leaves is lost. Packet thread only; its figures are published through
// ConnectionState.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace rz {

class LinkQuality {
public:
    static constexpr std::size_t Window = 20;       // Pings (for the loss) and answered Pings (for the jitter)
    static constexpr std::size_t LossShownFrom = 3; // fewer Pings than this say nothing about loss

    // A Ping leaves; the one before it, still unanswered, counts as lost.
    void pingSent();
    // A Pong for the Ping in flight. False, and nothing counted, when no Ping waits for an answer (a duplicate).
    bool pongReceived(std::int32_t roundTripMilliseconds);

    // Whole percent of the last Window Pings sent that are lost, from LossShownFrom Pings on.
    std::optional<std::int32_t> lossPercent() const;
    // Mean absolute difference between consecutive round trips of the last Window answered Pings; 0 below two.
    float jitterMilliseconds() const;

private:
    enum class Outcome : std::uint8_t { Waiting, Answered, Lost };
    std::array<Outcome, Window> outcomes{};
    std::size_t sent = 0; // all Pings, so that the newest sits at (sent - 1) % Window
    std::array<std::int32_t, Window> roundTrips{};
    std::size_t answered = 0;
};

} // namespace rz
