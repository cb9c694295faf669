#pragma once
// State of the link to the game server: lives until loss of contact (the socket for the whole run).
#include <atomic>
#include <cstdint>

namespace rz {

struct ConnectionState {
    std::atomic<bool> quit{false};         // frame loop sets it once at shutdown; both network threads poll it
    std::atomic<bool> identified{false};   // packet thread sets (Identify sent), frame loop clears (loss of contact)
    std::atomic<std::int32_t> clientState{0}; // 0 menu, 1 joining, 2 in a lobby, 4 statistics
    std::atomic<float> pingMean{0.0f};     // packet thread writes, overlay reads
    std::atomic<std::int32_t> lastLatency{0};
};

ConnectionState& connection();

} // namespace rz
