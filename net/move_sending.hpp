#pragma once
// When the control thread may send the input direction: only while the local player is in play in a running match.
#include <cstdint>

namespace rz {

constexpr std::uint32_t TreasuryMode = 513; // no match timer gates its input

// What the gate looks at, copied out of the shared state at one moment.
struct SendConditions {
    bool localPlayerFound = false;
    bool ready = false;
    bool docked = false;
    bool identified = false;
    std::int32_t clientState = 0;
    bool activeLobbySet = false;
    std::uint32_t phase = 0;
    std::uint32_t gameMode = 0;
    bool matchTimerRanOut = false; // a paused timer has not run out
};

// The local player exists, is ready and not docked; the client is identified, not in state 0, with an active
// lobby; the match runs (phase 2: a ready player in the lobby or on the results screen is not steering anything);
// and outside Treasury the match timer has not run out.
bool sendingAllowed(const SendConditions& conditions);

// The conditions as they stand now (roster, connection, lobby and match state).
SendConditions currentSendConditions();

} // namespace rz
