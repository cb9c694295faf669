#pragma once
// Calling the player back while the window is in the background: when the queue places them in a lobby, a lobby
// countdown starts, a match starts or a chat line names them, the window asks for the task bar's attention and the
// alert chime plays (at the alert volume, heard even when the rest is muted in the background). Gaining focus
// clears the request. Nothing while the window has focus or the player turned alerts off. Frame loop only.
#include <cstdint>

namespace rz {

// What asks for attention, seen by the frame loop from one frame to the next.
struct AttentionWatch {
    std::uint32_t queuePlacements = 0;
    bool countdownRunning = false;
    bool matchRunning = false;
    bool primed = false; // the first frame only records what it sees

    // True when anything that calls for attention happened since the last frame.
    bool advance(std::uint32_t placements, bool countdown, bool running);
};

// Once per frame: watches the queue, the countdown and the match.
void updateAttention();
// One alert now (a chat line naming the player), under the same conditions.
void requestAttention();
// Focus came back: the task bar's request is withdrawn.
void onAttentionFocusGained();

// Alerts raised this run (each with the hint and the chime), for diagnostics.
std::uint32_t alertsRaised();

} // namespace rz
