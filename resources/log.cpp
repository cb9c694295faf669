/*
 * Writes every console piece to standard output under one mutex, passing it to the sink inside
 * that lock and to the observer after the lock is released.
 */
#include "resources/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace rz {

namespace {
std::mutex logMutex; // keeps lines from different threads whole
std::atomic<LogObserver> logObserver{nullptr};
std::atomic<LogSink> logSink{nullptr};
}

void logLine(const std::string& line)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (LogSink sink = logSink.load())
            sink(line, true);
    }
    // The observer runs outside the lock, so it may take the log lock itself; the sink runs inside
    // the lock and must not log.
    if (LogObserver observer = logObserver.load())
        observer(line);
}

void logFragment(const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        if (LogSink sink = logSink.load())
            sink(text, false);
    }
    if (LogObserver observer = logObserver.load())
        observer(text);
}

std::string bannerText(const char* colourCode, const std::string& text)
{
    return std::string("\x1b[") + colourCode + "m" + text + "\x1b[0m";
}

// The sink is only ever called under this lock, so once this returns the previous sink is no
// longer running.
void setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(logMutex); // no piece is being written while the sink changes
    logSink.store(sink);
}

void setLogObserver(LogObserver observer)
{
    logObserver.store(observer);
}

} // namespace rz
