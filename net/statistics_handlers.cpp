#include "net/statistics_handlers.hpp"

#include "online/statistics.hpp"

namespace rz {

void onPlayerStats(wire::Reader& reader)
{
    // Only the local user's own statistics are kept; the account is its id extended with its sign.
    const std::uint64_t account = reader.u64();
    if (reader.ok() && isLocalAccount(account))
        receiveStatistics(reader);
}

} // namespace rz
