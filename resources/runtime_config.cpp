/*
 * Each setting comes from its environment variable when that variable is set and non-empty, and
 * otherwise from the build-time default.
 */
#include "resources/runtime_config.hpp"

#include <cstdlib>

#ifndef RZ_DEFAULT_SERVER_HOST
// A build may define these macros to change the defaults.
#define RZ_DEFAULT_SERVER_HOST "127.0.0.1"
#endif
#ifndef RZ_DEFAULT_WEB_URL
#define RZ_DEFAULT_WEB_URL "http://127.0.0.1:8080/"
#endif

namespace rz {

namespace {
std::string fromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}
}

std::string configuredServerHost()
{
    return fromEnvironment("RZ_SERVER_HOST", RZ_DEFAULT_SERVER_HOST);
}

std::string configuredWebUrl()
{
    return fromEnvironment("RZ_WEB_URL", RZ_DEFAULT_WEB_URL);
}

} // namespace rz
