/*
 * Describes the server's options to CLI11, parses the command line into ServerOptions, and tells
 * the caller whether to go on or exit with a status.
 */
#include "server/options.hpp"

#include <CLI/CLI.hpp>

namespace rz::server {

int parseServerOptions(int argc, char** argv, ServerOptions& options)
{
    CLI::App app{"Rorezido practice server: game server and account web service on loopback"};
    app.add_option("--udp-host", options.udpHost, "Loopback address of the game server")->capture_default_str();
    app.add_option("--http-port", options.httpPort, "Port of the web service on 127.0.0.1")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--db", options.databasePath, "SQLite database file (created and seeded when missing)")
        ->capture_default_str();
    // Parsed into locals, so the optional fields stay empty unless the option was actually given.
    std::uint32_t seed = 0;
    CLI::Option* seedOption = app.add_option("--seed", seed, "Seed for repeatable bots and spawns");
    app.add_flag("--fast", options.fast, "Ten times shorter countdown, match and results (tests)");
    int simulate = 0;
    CLI::Option* simulateOption =
        app.add_option(
               "--simulate", simulate,
               "Play N bot-only matches per mode at full speed, print how often each side won, and end (seed 1 unless --seed)")
            ->check(CLI::NonNegativeNumber);
    // An empty group name keeps the option out of the help text.
    app.add_option("--silence-timeout-ms", options.silenceTimeoutMs)->group(""); // hidden: tests only
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 prints the help or the error and returns the exit status, zero for --help.
        return app.exit(error);
    }
    if (seedOption->count() > 0)
        options.seed = seed;
    if (simulateOption->count() > 0)
        options.simulate = simulate;
    // -1 means parsing succeeded and the server should start.
    return -1;
}

} // namespace rz::server
