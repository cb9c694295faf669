#include "app/login.hpp"

#include "resources/log.hpp"

#include <cstring>

namespace rz {

std::optional<std::string> tokenFromCommandLine(int argc, char** argv)
{
    if (argc >= 3 && argv[1] && std::strcmp(argv[1], "-token") == 0 && argv[2])
        return std::string(argv[2]);
    return std::nullopt;
}

void logInFromCommandLine(int argc, char** argv)
{
    // The token login by the web service comes with the online-services work; until then every start
    // is a local one.
    (void)tokenFromCommandLine(argc, argv);
    logLine("Local user");
}

} // namespace rz
