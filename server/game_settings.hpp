#pragma once
// Timings and bounds of the game server. Timings are settings so that --fast and the tests can shorten them;
// bounds are constants, since nothing outside the server has a reason to move them.
#include <cstddef>
#include <cstdint>

namespace rz::server {

struct GameSettings {
    std::int64_t countdownMs = 10000;
    std::int64_t classicMatchMs = 180000;
    std::int64_t treasuryMatchMs = 300000;
    std::int64_t resultsMs = 10000; // the results screen, before the lobby returns
    // Phase 2 waits this long at most for the humans to ready again. Not shortened by --fast: clients ready
    // again after their own 9-second return timer, whatever the server's pace.
    std::int64_t roundReadyWaitMs = 12000;
    std::int64_t silenceTimeoutMs = 20000;
    std::int64_t pingIntervalMs = 2000;
    // Every member hears its lobby's state again this often (roster, ready flags, phase, countdown; in a match
    // its teams and gem slots): over UDP one lost datagram must not strand a player. 0: never (tests).
    std::int64_t stateRepeatMs = 1000;
    std::int64_t queuePlacementDelayMs = 500;   // long enough for the queue band to show, well inside two seconds
    std::int64_t botChatMeanIntervalMs = 90000; // per lobby: bots chat rarely
    std::uint32_t seed = 1;

    // --fast shortens the countdown and the match tenfold; connection upkeep keeps its pace, since
    // the client's own ping cadence does not change.
    static GameSettings make(bool fast, std::uint32_t seed);
    // A shorter silence allowance (tests) brings the server's pings closer, so that a client answering
    // them is never taken for a silent one.
    void setSilenceTimeout(std::int64_t milliseconds);
};

constexpr std::size_t MaxDatagramBytes = 1024; // every client message fits in far less
constexpr std::size_t MaxClients = 64;
constexpr std::size_t MaxQueueSize = 64;
constexpr std::size_t LobbySeats = 5;
constexpr std::size_t MaxTokenBytes = 128;
// A client identifies again only after losing contact (five seconds of silence): an Identify sooner is a repeat.
constexpr std::int64_t IdentifyRepeatWindowMs = 5000;
constexpr std::size_t MaxLobbyNameBytes = 64;
constexpr std::size_t MaxChatBytes = 120;
constexpr int ChatBurstLines = 5;           // lines a client may send at once
constexpr std::int64_t ChatRefillMs = 1000; // then one more line per second

} // namespace rz::server
