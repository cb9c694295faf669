#pragma once
// When the control thread may send the input direction: only while the local player is in play in a running match.
#include "net/connection_state.hpp"
#include "protocol/wire.hpp"

#include <cstdint>

namespace rz {

// What the gate looks at, copied out of the shared state at one moment.
struct SendConditions {
    bool localPlayerFound = false;
    bool ready = false;
    bool docked = false;
    bool identified = false;
    ClientState clientState = ClientState::MainMenu;
    bool activeLobbySet = false;
    wire::MatchPhase phase = wire::MatchPhase::None;
    std::uint32_t gameMode = 0;
    bool matchTimerRanOut = false; // a paused timer has not run out
};

// The local player exists, is ready and not docked; the client is identified, off the main menu, with an active
// lobby; the match runs (a ready player in the lobby or on the results screen is not steering anything); and
// outside Treasury (where no match timer gates the input) the match timer has not run out.
bool sendingAllowed(const SendConditions& conditions);

// The conditions as they stand now (roster, connection, lobby and match state).
SendConditions currentSendConditions();

} // namespace rz
