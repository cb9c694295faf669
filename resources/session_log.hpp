#pragma once
// The session's log file: logs/rorezido-YYYYMMDD-HHMMSS.log beside the working directory's other files, holding
// the version line and then exactly the console's lines (tokens redacted), written line by line. The folder
// keeps the newest session logs only. The same lines also go into the ring a crash report ends with.
#include "resources/recent_lines.hpp"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace rz {

constexpr std::size_t KeptSessionLogs = 10;

// Opens a new session log in `directory` (created when missing), named after `start` in local time, deletes
// all but the newest KeptSessionLogs, writes `firstLine` and mirrors the console into it from now on.
// Nothing when the folder cannot be created or written: one line on standard error, and the console still
// feeds the recent lines. Returns the new file's path.
std::optional<std::string> startSessionLog(const std::string& directory, std::time_t start,
                                           const std::string& firstLine);
// Detaches the console and closes the file (tests; the process's end closes it too).
void stopSessionLog();

// A login token: replaced in every copy of the console from now on.
void addLogSecret(const std::string& secret);

// The last console lines, for the crash report.
const RecentLines& recentConsoleLines();

// The files of `prefix` + stamp [+ "-N"] + `suffix` in `directory`, oldest first (by their stamp and number).
std::vector<std::string> stampedFiles(const std::string& directory, const std::string& prefix,
                                      const std::string& suffix);
// Deletes all but the newest `keep` of those files.
void removeOldStampedFiles(const std::string& directory, const std::string& prefix, const std::string& suffix,
                           std::size_t keep);
// Creates a new file named prefix + stamp + suffix in `directory`, or with "-2", "-3", ... after the stamp when
// that name is taken (two clients started within one second). The open descriptor, or -1.
int createStampedFile(const std::string& directory, const std::string& prefix, const std::string& stamp,
                      const std::string& suffix, std::string& path);

} // namespace rz
