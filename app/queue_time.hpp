#pragma once
// The time spent in the queue, shown beside "IN  QUEUE".
#include <cstdint>
#include <string>

namespace rz {

// "m:ss" below an hour, "h:mm:ss" from an hour on; negative times read as 0:00.
std::string queueTimeText(std::int64_t seconds);

} // namespace rz
