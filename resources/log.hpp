#pragma once
// The console log: one line per event on standard output, flushed; no levels, no timestamps.
#include <string>

namespace rz {

void logLine(const std::string& line);

// Writes `text` without a line break and flushes (a line that the next log line completes).
void logFragment(const std::string& text);

// Component banners: ESC "[<colour>m" text ESC "[0m".
std::string bannerText(const char* colourCode, const std::string& text);

// The console's copy (the session log file, the crash report's recent lines): called with every piece written
// to standard output, under the same lock, so that both keep one order. `endsLine` is false for a fragment.
using LogSink = void (*)(const std::string& text, bool endsLine);
void setLogSink(LogSink sink);

// Test hook: when set, every logged line is also passed here (tests assert on log lines).
using LogObserver = void (*)(const std::string& line);
void setLogObserver(LogObserver observer);

} // namespace rz
