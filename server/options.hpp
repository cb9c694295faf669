#pragma once
// The practice server's command line, shared by the web service and the game server.
#include <cstdint>
#include <optional>
#include <string>

namespace rz::server {

struct ServerOptions {
    std::string udpHost = "127.0.0.1";            // loopback address of the game server (UDP 36810)
    int httpPort = 8080;                          // web service port on 127.0.0.1
    std::string databasePath = "practice.sqlite"; // created and seeded when missing
    std::optional<std::uint32_t> seed;            // repeatable bots and spawns when set
    bool fast = false;                            // countdown, match and results ten times shorter (tests)
    std::int64_t silenceTimeoutMs = 0;            // hidden, for tests: forget silent clients sooner (0: 20 s)
    std::optional<int> simulate;                  // play this many bot-only matches per mode, print the wins, end
};

// Fills `options` from the command line. Returns -1 to go on, or the exit status when the
// program should end at once (--help, or a bad argument, which is reported on standard error).
int parseServerOptions(int argc, char** argv, ServerOptions& options);

} // namespace rz::server
