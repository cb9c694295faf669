#pragma once
// State of the link to the game server: lives until loss of contact (the socket for the whole run).
#include "net/link_quality.hpp"
#include "net/ping_average.hpp"
#include "net/shared_clock.hpp"

#include <atomic>
#include <cstdint>

namespace rz {

constexpr double LossOfContactSeconds = 5.0;

// Which screen the client is on outside a match (the match phase picks the screens inside a lobby).
enum class ClientState : std::int32_t { MainMenu = 0, Joining = 1, InLobby = 2, Statistics = 4 };

struct ConnectionState {
    std::atomic<bool> quit{false};       // frame loop sets it once at shutdown; both network threads poll it
    std::atomic<bool> identified{false}; // packet thread sets (Identify sent), frame loop clears (loss of contact)
    std::atomic<ClientState> clientState{ClientState::MainMenu}; // packet thread and frame loop write
    std::atomic<float> pingMean{0.0f};                           // packet thread writes, overlay reads
    std::atomic<std::int32_t> lastLatency{0};
    std::atomic<std::uint16_t> localPort{0}; // written at bind, before the threads start

    // Since the last datagram from the server. Packet thread restarts, frame loop reads.
    SharedClock contactClock;
    // Since the last Ping sent or valid Pong received: the latency of the next Pong. Packet thread only.
    SharedClock pingClock;
    PingAverage pingSamples;                   // packet thread only
    LinkQuality linkQuality;                   // packet thread only
    std::atomic<float> jitterMean{0.0f};       // packet thread writes, overlay reads
    std::atomic<std::int32_t> lossPercent{-1}; // packet thread writes, overlay reads; -1 until it means something

    // Set while the packet thread is inside a handler: a handler blocked on a web lookup is not
    // silence from the server, so loss of contact waits for it.
    std::atomic<bool> dispatchRunning{false};
};

ConnectionState& connection();

} // namespace rz
