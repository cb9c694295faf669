#include "net/match_handlers.hpp"

// The match state these messages feed is not built yet: each is consumed without effect.
namespace rz {

void onMatchUpdate(wire::Reader&) {}
void onPlayerMove(wire::Reader&) {}
void onMatchEvent(wire::Reader&) {}

} // namespace rz
