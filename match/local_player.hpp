#pragma once
// The name by which the local player is found in the roster: the logged-in account's user name, none for a guest.
#include <string>

namespace rz {

// Empty without a login. The local user is written once at start-up, before any thread reads it.
std::string localPlayerName();

} // namespace rz
