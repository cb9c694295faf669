#pragma once
// The console log: one line per event on standard output, flushed; no levels, no timestamps.
#include <string>

namespace rz {

void logLine(const std::string& line);

// Writes `text` without a line break and flushes (a line that the next log line completes).
void logFragment(const std::string& text);

// Component banners: ESC "[<colour>m" text ESC "[0m".
std::string bannerText(const char* colourCode, const std::string& text);

// Test hook: when set, every logged line is also passed here (tests assert on log lines).
using LogObserver = void (*)(const std::string& line);
void setLogObserver(LogObserver observer);

} // namespace rz
