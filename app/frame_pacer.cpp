/*
 * Counts presented frames in quarter-second buckets and compares each bucket's rate with fastRate,
 * tracking how long fast buckets have run back to back. Two seconds of that engages the cap for
 * good and raises a one-shot flag that takeEngagement hands out once.
 */
#include "app/frame_pacer.hpp"

#include <algorithm>

namespace rz {

FramePacer::FramePacer(int refreshHz)
    : refresh(refreshHz > 0 ? refreshHz : unknownRefreshFallback)
{
}

double FramePacer::fastRate() const
{
    // At 60 Hz the threshold is 1.5 × 60 = 90 frames a second. At 240 Hz, 360 is clipped to 300.
    return std::min(refreshMultiple * refresh, absoluteFastRate);
}

void FramePacer::framePresented(std::int64_t nowNs)
{
    if (isEngaged)
        return;
    if (!started) {
        started = true;
        bucketStart = nowNs;
        return;
    }
    ++bucketFrames;
    const std::int64_t span = nowNs - bucketStart;
    if (span < bucketNanoseconds)
        return;
    const double rate = bucketFrames * 1e9 / static_cast<double>(span);
    if (rate > fastRate()) {
        if (!fastRun) {
            fastRun = true;
            fastSince = bucketStart;
        }
        if (nowNs - fastSince >= sustainNanoseconds) {
            isEngaged = true;
            engagementPending = true;
        }
    } else {
        fastRun = false; // one slow stretch (a load, a stall) starts the two seconds again
    }
    bucketStart = nowNs;
    bucketFrames = 0;
}

bool FramePacer::takeEngagement()
{
    const bool pending = engagementPending;
    engagementPending = false;
    return pending;
}

} // namespace rz
