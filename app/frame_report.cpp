#include "app/frame_report.hpp"

#include "resources/platform.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace rz {

namespace {

struct FrameReport {
    std::FILE* file = nullptr;
    std::int64_t lastFrameNs = 0;
    std::int64_t secondStartNs = 0;
    int frames = 0;
    std::int64_t longestNs = 0;
};

// The file the environment variable names, opened for appending; null when it is unset, empty or unwritable.
std::FILE* appendToFileNamedBy(const char* variable)
{
    const char* path = std::getenv(variable);
    return path && *path ? std::fopen(path, "a") : nullptr;
}

FrameReport* openReport()
{
    static FrameReport report;
    report.file = appendToFileNamedBy("RZ_FRAME_REPORT");
    return report.file ? &report : nullptr;
}

struct FrameTimes {
    std::FILE* file = nullptr;
    std::int64_t lastFrameNs = 0;
    std::int64_t lastFlushNs = 0;
};

FrameTimes* openTimes()
{
    static FrameTimes times;
    times.file = appendToFileNamedBy("RZ_FRAME_TIMES");
    times.lastFrameNs = times.lastFlushNs = programStartNanoseconds();
    return times.file ? &times : nullptr;
}

void recordFrameTime(std::int64_t now)
{
    static FrameTimes* times = openTimes();
    if (!times)
        return;
    std::fprintf(times->file, "%.6f %.3f\n", (now - programStartNanoseconds()) / 1e9, (now - times->lastFrameNs) / 1e6);
    times->lastFrameNs = now;
    if (now - times->lastFlushNs >= 200000000) { // the reader follows the file while the client runs
        std::fflush(times->file);
        times->lastFlushNs = now;
    }
}

} // namespace

void reportFrame()
{
    recordFrameTime(monotonicNanoseconds());
    static FrameReport* report = openReport();
    if (!report)
        return;
    const std::int64_t now = monotonicNanoseconds();
    if (report->secondStartNs == 0) {
        // The first frame only starts the first second, as every later second starts at the frame that closed
        // the one before: counted too, it would put one frame more into the first line than the rate allows.
        report->lastFrameNs = report->secondStartNs = now;
        return;
    }
    const std::int64_t frameNs = now - report->lastFrameNs;
    report->lastFrameNs = now;
    ++report->frames;
    if (frameNs > report->longestNs)
        report->longestNs = frameNs;
    if (now - report->secondStartNs < 1000000000)
        return;
    std::fprintf(report->file, "%.1f %d %.1f\n", (now - programStartNanoseconds()) / 1e9, report->frames,
                 report->longestNs / 1e6);
    std::fflush(report->file);
    report->secondStartNs = now;
    report->frames = 0;
    report->longestNs = 0;
}

} // namespace rz
