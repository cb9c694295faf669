#pragma once
// "YYYYMMDD-HHMMSS" in local time for the names of log files and crash reports. The crash handler may not
// call localtime (it locks and allocates), so the conversion is plain arithmetic on seconds that already
// include the local offset, taken once at start.
#include <cstdint>
#include <ctime>
#include <string>

namespace rz {

constexpr std::size_t FileStampLength = 15; // "20261213-064512"

// Seconds east of UTC at `when` (the local offset in force then).
long localOffsetSeconds(std::time_t when);

// Writes the stamp of `localSeconds` (UTC seconds plus the local offset) into out[0..14] and a NUL at out[15].
// Async-signal-safe: no library calls.
void formatFileStamp(std::int64_t localSeconds, char* out);

std::string fileStamp(std::time_t when); // the stamp in the local time of `when`

} // namespace rz
