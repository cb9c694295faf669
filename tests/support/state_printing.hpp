#pragma once
// Names for the client state and the match phase in test failure messages (gtest finds these by argument lookup).
#include "net/connection_state.hpp"
#include "protocol/wire.hpp"

#include <ostream>

namespace rz {

inline std::ostream& operator<<(std::ostream& out, ClientState state)
{
    switch (state) {
    case ClientState::MainMenu: return out << "MainMenu";
    case ClientState::Joining: return out << "Joining";
    case ClientState::InLobby: return out << "InLobby";
    case ClientState::Statistics: return out << "Statistics";
    }
    return out << "ClientState(" << static_cast<std::int32_t>(state) << ")";
}

namespace wire {
inline std::ostream& operator<<(std::ostream& out, MatchPhase phase)
{
    switch (phase) {
    case MatchPhase::None: return out << "None";
    case MatchPhase::Lobby: return out << "Lobby";
    case MatchPhase::Running: return out << "Running";
    case MatchPhase::Results: return out << "Results";
    }
    return out << "MatchPhase(" << static_cast<std::uint32_t>(phase) << ")";
}
} // namespace wire

} // namespace rz
