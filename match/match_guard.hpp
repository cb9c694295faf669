#pragma once
// One guard for everything the packet thread changes during a match while the frame loop draws it and the
// control thread reads it: the match state and the per-match fields (and ready flag) of every Player.
#include <mutex>

namespace rz {

std::mutex& matchMutex();

} // namespace rz
