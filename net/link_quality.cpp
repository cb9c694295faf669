/*
 * Two 20-slot rings indexed by running counters: Ping outcomes by Pings sent, round trips by Pongs
 * accepted. Only the newest Ping can be Waiting, since pingSent settles the one before.
 */
#include "net/link_quality.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rz {

void LinkQuality::pingSent()
{
    if (sent > 0) {
        Outcome& previous = outcomes[(sent - 1) % Window];
        if (previous == Outcome::Waiting)
            previous = Outcome::Lost;
    }
    // Overwrites the outcome of the Ping sent Window Pings ago.
    outcomes[sent % Window] = Outcome::Waiting;
    ++sent;
}

bool LinkQuality::pongReceived(std::int32_t roundTripMilliseconds)
{
    if (sent == 0)
        return false;
    Outcome& newest = outcomes[(sent - 1) % Window];
    // A second Pong for the same Ping finds it Answered and is ignored.
    if (newest != Outcome::Waiting)
        return false;
    newest = Outcome::Answered;
    roundTrips[answered % Window] = roundTripMilliseconds;
    ++answered;
    return true;
}

std::optional<std::int32_t> LinkQuality::lossPercent() const
{
    if (sent < LossShownFrom)
        return std::nullopt;
    // Before the ring wraps only the slots used count: 1 lost of 3 sent gives 33.
    const std::size_t counted = std::min(sent, Window);
    const auto lost = static_cast<std::size_t>(
        std::count(outcomes.begin(), outcomes.begin() + static_cast<std::ptrdiff_t>(counted), Outcome::Lost));
    return static_cast<std::int32_t>(std::lround(100.0 * static_cast<double>(lost) / static_cast<double>(counted)));
}

float LinkQuality::jitterMilliseconds() const
{
    const std::size_t counted = std::min(answered, Window);
    if (counted < 2)
        return 0.0f;
    // Oldest first: the ring's oldest entry sits at `answered` once it has wrapped.
    const std::size_t oldest = answered - counted;
    double sum = 0.0;
    // Round trips 40, 50, 45 give (10 + 5) / 2 = 7.5 ms.
    for (std::size_t i = oldest + 1; i < answered; ++i)
        sum +=
            std::abs(static_cast<double>(roundTrips[i % Window]) - static_cast<double>(roundTrips[(i - 1) % Window]));
    return static_cast<float>(sum / static_cast<double>(counted - 1));
}

} // namespace rz
