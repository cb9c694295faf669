#include "app/client.hpp"

#include "resources/log.hpp"

// Skeleton: start-up and the frame loop come with the foundation work.
namespace rz {

int runClient(int, char**)
{
    logLine("Local user");
    return 0;
}

} // namespace rz
