/*
 * Logs each sent or received opcode with its name and byte count, only when the RZ_SHOWNET
 * environment variable is exactly 1.
 */
#include "net/show_net.hpp"

#include "protocol/wire.hpp"
#include "resources/log.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

namespace rz {

bool showNetEnabled()
{
    // Read once on the first call and cached; later changes to the environment have no effect.
    static const bool enabled = [] {
        const char* value = std::getenv("RZ_SHOWNET");
        return value && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

namespace {
void showNet(const char* direction, std::uint32_t opcode, std::size_t bytes)
{
    logLine(std::string("net ") + direction + " " + std::to_string(opcode) + " " + wire::opcodeName(opcode) + " "
            + std::to_string(bytes) + " bytes");
}
}

void showNetReceived(std::uint32_t opcode, std::size_t bytes)
{
    if (showNetEnabled())
        showNet("<", opcode, bytes);
}

void showNetSent(std::uint32_t opcode, std::size_t bytes)
{
    if (showNetEnabled())
        showNet(">", opcode, bytes);
}

} // namespace rz
