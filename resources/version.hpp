#pragma once
// What `rorezido --version` prints and every log file and crash report starts with.
#include <string>

namespace rz {

// "rorezido X.Y.Z", then " (commit)" when built from a git checkout.
const std::string& versionText();

} // namespace rz
