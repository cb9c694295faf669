/*
 * Each duration overwrites the oldest of 40 slots. The mean is the sum of all 40 divided by 40,
 * with unwritten slots counting as zero.
 */
#include "app/frame_timer.hpp"

namespace rz {

void FrameTimer::tick()
{
    record(clock.restart().asSeconds());
}

void FrameTimer::record(float seconds)
{
    durations[writeIndex] = seconds;
    writeIndex = (writeIndex + 1) % ringSize;
    anyRecorded = true;
    float sum = 0.0f;
    for (float d : durations)
        sum += d;
    mean = sum / ringSize;
    fps = anyRecorded && mean > 0.0f ? 1.0f / mean : 0.0f;
}

} // namespace rz
