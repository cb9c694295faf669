/*
 * Parses the frame report into FrameSecond records, one per line of three whitespace-separated
 * numbers.
 */
#include "tests/support/frame_report_file.hpp"

#include <fstream>
#include <sstream>

namespace rz::test {

std::vector<FrameSecond> readFrameReport(const std::string& path)
{
    std::vector<FrameSecond> seconds;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        FrameSecond second;
        // A line with fewer than three readable numbers is skipped; a file that cannot be opened
        // yields no lines and an empty result.
        if (fields >> second.atSeconds >> second.frames >> second.longestMs)
            seconds.push_back(second);
    }
    return seconds;
}

} // namespace rz::test
