#pragma once
// What a loss of contact ends and what it leaves, in one place. Five seconds without a datagram from the server
// (checkLossOfContact, net/network.hpp) end the link; the client then starts over from the main menu, where the
// next Ping identifies it again.
//
// Ends:
//   connection group (net/connection_state.hpp): `identified`, and the client state goes back to the main menu;
//   lobby group (net/lobby_state.hpp): the active lobby id, so match messages of the old lobby are ignored, and
//   the lobby list, which the main menu asks for anew.
// Survives, untouched:
//   connection group: the socket, the ping samples and their mean, the contact and ping clocks;
//   lobby group: the current lobby id, the queue flag, the chat inbox and history, the slot colours, the input
//   mode and controller index;
//   match group (match/match_group.hpp): the match state, the phase, the return timer and the roster;
//   process group: the settings, the player settings, the asset store, the sound, user, rank and avatar caches
//   and the local user;
//   frame group (app/frame_state.hpp): all of it.

namespace rz {

// Called by the frame loop only, once the contact clock has run past the limit.
void endContact();

} // namespace rz
