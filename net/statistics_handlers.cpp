#include "net/statistics_handlers.hpp"

// The statistics record is not built yet: the message is consumed without effect.
namespace rz {

void onPlayerStats(wire::Reader&) {}

} // namespace rz
