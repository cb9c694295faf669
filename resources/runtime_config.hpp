#pragma once
// Where the servers are: build-time defaults, overridden at run time by RZ_SERVER_HOST and RZ_WEB_URL.
#include <string>

namespace rz {

std::string configuredServerHost();
std::string configuredWebUrl();

} // namespace rz
