/*
 * A ring of ten samples: add overwrites the oldest and recomputes the mean over the filled slots.
 */
#include "net/ping_average.hpp"

namespace rz {

float PingAverage::add(float latencyMilliseconds)
{
    samples[writeIndex] = latencyMilliseconds;
    writeIndex = (writeIndex + 1) % Window;
    if (count < Window)
        ++count;
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        sum += samples[i];
    currentMean = sum / static_cast<float>(count);
    return currentMean;
}

} // namespace rz
