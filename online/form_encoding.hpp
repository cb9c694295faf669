#pragma once
// application/x-www-form-urlencoded: a key or value holding "&", "=" or spaces reaches the service whole.
#include <string>

namespace rz {

std::string formEncode(const std::string& text);

} // namespace rz
