#include "net/lobby_handlers.hpp"
#include "net/lobby_state.hpp"

#include <algorithm>

namespace rz {

// The list is rebuilt whole; the first of two entries with one name wins.
void onLobbyList(wire::Reader& reader)
{
    const std::vector<wire::LobbyEntry> received = wire::readLobbyList(reader);
    std::vector<LobbyListEntry> unique;
    unique.reserve(received.size());
    for (const wire::LobbyEntry& entry : received) {
        const bool known = std::any_of(unique.begin(), unique.end(),
                                       [&](const LobbyListEntry& kept) { return kept.name == entry.name; });
        if (!known)
            unique.push_back(entry);
    }
    LobbyListAccess access(PacketThreadLockPollMilliseconds);
    access.list() = std::move(unique);
}

} // namespace rz
