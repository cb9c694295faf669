#pragma once
// The mean of the last ten latency samples, shown as the ping line. Packet thread only; the mean it
// computes is published through ConnectionState::pingMean.
#include <array>
#include <cstddef>

namespace rz {

class PingAverage {
public:
    static constexpr std::size_t Window = 10;

    // Appends until the window is full, then overwrites the oldest; answers the new mean.
    float add(float latencyMilliseconds);
    float mean() const { return currentMean; }
    std::size_t sampleCount() const { return count; }

private:
    std::array<float, Window> samples{};
    std::size_t count = 0;
    std::size_t writeIndex = 0;
    float currentMean = 0.0f;
};

} // namespace rz
