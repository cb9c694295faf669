#pragma once
// The user record answer: "key=value" lines for the login and the public profile.
#include "online/user.hpp"

#include <string>

namespace rz {

enum class RecordSource { Login, PublicProfile }; // only the login answer carries "real"

// Reads every line of `answer` into `user`: later lines win, unknown keys and lines without "="
// are ignored, values are verbatim. A number that does not convert keeps the field's previous value.
// Returns the number of lines.
std::size_t readRecordLines(User& user, const std::string& answer, RecordSource source);

} // namespace rz
