#pragma once
// Small configuration files written so that a crash or a full disk never leaves half a file, and a check that a
// file read back is text at all.
#include <string>

namespace rz {

// Longest line a text configuration file may hold; a longer one means the file is not what it claims to be.
constexpr std::size_t MaxTextLineBytes = 4096;

// Text: valid UTF-8, no control characters but tab, carriage return and line feed, no line over 4 KiB.
bool looksLikeText(const std::string& bytes);

// Writes `text` to a temporary file in the same directory, flushes it to the disk, then renames it over
// `path`. On any failure the temporary file is removed, `path` is left as it was and the answer is false.
bool writeFileSafely(const std::string& path, const std::string& text);

// The whole file, or nothing when it does not open.
bool readWholeFile(const std::string& path, std::string& bytes);

} // namespace rz
