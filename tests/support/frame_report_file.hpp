#pragma once
// The client's RZ_FRAME_REPORT file: one line a second, "<seconds since start> <frames> <longest frame ms>".
#include <string>
#include <vector>

namespace rz::test {

struct FrameSecond {
    double atSeconds = 0; // since the client started
    int frames = 0;
    double longestMs = 0;
};

// Every whole line of the file; an unreadable file is an empty report.
std::vector<FrameSecond> readFrameReport(const std::string& path);

} // namespace rz::test
