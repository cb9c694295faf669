#include "resources/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace rz {

namespace {
std::mutex logMutex; // keeps lines from different threads whole
std::atomic<LogObserver> logObserver{nullptr};
}

void logLine(const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (LogObserver observer = logObserver.load())
        observer(line);
}

void logFragment(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    if (LogObserver observer = logObserver.load())
        observer(text);
}

std::string bannerText(const char* colourCode, const std::string& text)
{
    return std::string("\x1b[") + colourCode + "m" + text + "\x1b[0m";
}

void setLogObserver(LogObserver observer)
{
    logObserver.store(observer);
}

} // namespace rz
