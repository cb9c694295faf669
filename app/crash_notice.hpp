#pragma once
// Telling the player about a crash: on the start after one, the main menu shows "The last session ended
// unexpectedly" with the report's path in its top bar for ten seconds, once per report.
#include <optional>
#include <string>

namespace rz {

// The newest crash report in `logDirectory` if no start has announced it yet; it counts as announced from now
// on (the folder remembers its name). Also keeps only the newest crash reports.
std::optional<std::string> takeUnannouncedCrashReport(const std::string& logDirectory);

// The report the main menu tells about.
void announceCrashReport(const std::string& path);

// The main menu's update: the notice's ten seconds run from the first frame that shows it, then it goes.
void advanceCrashNotice();
// Draws the notice while it is due; the main menu's last step.
void drawCrashNotice();

} // namespace rz
