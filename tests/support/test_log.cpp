/*
 * Collects log lines into one process-wide list behind a mutex, fed by an observer that each
 * LogCapture installs when made and clears when destroyed. Every capture shares that list, so two
 * alive at once see the same lines, and the first one destroyed stops capture for both.
 */
#include "tests/support/test_log.hpp"

#include "resources/log.hpp"

#include <algorithm>
#include <mutex>

namespace rz::test {

namespace {
std::mutex capturedMutex;
std::vector<std::string> captured;

void observe(const std::string& line)
{
    std::lock_guard<std::mutex> lock(capturedMutex);
    captured.push_back(line);
}
}

LogCapture::LogCapture()
{
    // Cleared first so that a new capture holds only the lines logged after it was made.
    clear();
    setLogObserver(&observe);
}

LogCapture::~LogCapture()
{
    setLogObserver(nullptr);
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(capturedMutex);
    return captured;
}

bool LogCapture::contains(const std::string& line) const
{
    return count(line) > 0;
}

int LogCapture::count(const std::string& line) const
{
    std::lock_guard<std::mutex> lock(capturedMutex);
    return static_cast<int>(std::count(captured.begin(), captured.end(), line));
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(capturedMutex);
    captured.clear();
}

} // namespace rz::test
