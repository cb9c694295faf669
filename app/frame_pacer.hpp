#pragma once
// The safety frame cap: vertical sync is asked for, but some drivers and X servers ignore it and the loop then
// spins as fast as the machine allows. Fed the time of each presented frame, this notices a loop running well
// past the display's refresh rate for two seconds and from then on asks for a cap at that rate. No clock of its
// own, so a test can feed it any timeline. Frame loop only.
#include <cstdint>

namespace rz {

class FramePacer {
public:
    static constexpr int unknownRefreshFallback = 60;
    static constexpr double absoluteFastRate = 300.0; // frames a second, whatever the display
    static constexpr double refreshMultiple = 1.5;    // past this many refreshes a second
    static constexpr std::int64_t sustainNanoseconds = 2'000'000'000;
    static constexpr std::int64_t bucketNanoseconds = 250'000'000; // the rate is judged a quarter second at a time

    // refreshHz: the display's refresh rate, 0 or less when unknown.
    explicit FramePacer(int refreshHz = 0);

    // One frame presented at nowNs (any monotonic clock, nanoseconds).
    void framePresented(std::int64_t nowNs);

    // True once the loop ran too fast for two seconds; it stays engaged (a capped loop no longer shows
    // whether vertical sync would pace it).
    bool engaged() const { return isEngaged; }
    // True exactly once, after the frame that engaged the cap: the caller applies it then.
    bool takeEngagement();
    // Frames a second the cap holds: the refresh rate, or 60 when unknown.
    unsigned capRate() const { return static_cast<unsigned>(refresh); }
    // The rate above which a frame loop counts as unpaced.
    double fastRate() const;

private:
    int refresh;
    bool isEngaged = false;
    bool engagementPending = false;
    bool started = false;
    std::int64_t bucketStart = 0;
    int bucketFrames = 0;
    bool fastRun = false;
    std::int64_t fastSince = 0;
};

} // namespace rz
