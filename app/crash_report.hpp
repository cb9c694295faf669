#pragma once
// The crash report: on a fatal signal the client writes logs/crash-YYYYMMDD-HHMMSS.txt (version, signal, the
// crashing thread's backtrace, the OpenGL strings and screen size, the last console lines), then lets the
// signal's default action end the process. Everything the handler needs is prepared here beforehand: it only
// calls async-signal-safe functions.
#include <ctime>
#include <string>

namespace rz {

constexpr const char* CrashReportPrefix = "crash-";
constexpr const char* CrashReportSuffix = ".txt";

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, each only where no handler is set
// already (a sanitizer's own reports come first in those builds). Reports go to `logDirectory`.
void installCrashReport(const std::string& logDirectory, std::time_t start);

// The window's OpenGL vendor, renderer and version and the screen size, for the report.
void recordGraphicsForCrashReport(const std::string& vendor, const std::string& renderer, const std::string& version,
                                  unsigned width, unsigned height);

// The report's text for `signalNumber` into `fd`: the handler's body, also callable without a signal.
void writeCrashReport(int fd, int signalNumber);

} // namespace rz
