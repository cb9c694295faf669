#pragma once
// Login tokens never reach a file a player may send: the known tokens, and any "token=" form field (a web call's
// body or URL), are replaced by "[token]" in the copies of console lines.
#include <string>
#include <vector>

namespace rz {

extern const char* const RedactedToken; // "[token]"

std::string redactTokens(const std::string& line, const std::vector<std::string>& secrets);

} // namespace rz
