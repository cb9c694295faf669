// The practice server: the account web service and the game server, on loopback.
#include "resources/log.hpp"
#include "server/balance_simulation.hpp"
#include "server/database.hpp"
#include "server/options.hpp"
#include "server/shutdown_signal.hpp"
#include "server/udp_game_server.hpp"
#include "server/web_service.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <random>

int main(int argc, char** argv)
{
    using namespace rz::server;
    ServerOptions options;
    if (const int status = parseServerOptions(argc, argv, options); status >= 0)
        return status;
    if (options.simulate) {
        // No sockets and no database: the balance alone, repeatable (seed 1 unless one is given).
        std::cout << balanceReportText(simulateBotMatches(*options.simulate, options.seed.value_or(1))) << std::flush;
        return 0;
    }
    installShutdownHandlers();

    std::unique_ptr<Database> database;
    try {
        database = std::make_unique<Database>(options.databasePath);
    } catch (const std::exception& error) {
        rz::logLine(error.what());
        return 1;
    }
    rz::logLine("Database " + options.databasePath + " ready");

    WebService web(*database);
    if (!web.start("127.0.0.1", options.httpPort)) {
        rz::logLine("Cannot listen for HTTP on 127.0.0.1:" + std::to_string(options.httpPort));
        return 1;
    }
    GameSettings gameSettings = GameSettings::make(options.fast, options.seed.value_or(std::random_device{}()));
    if (options.silenceTimeoutMs > 0)
        gameSettings.setSilenceTimeout(options.silenceTimeoutMs);
    // A busy UDP address is logged by start() and leaves the web service running: its callers (logins,
    // profiles, tests of the web half) do not need the game server.
    GameServer game(*database, gameSettings, options.udpHost);
    game.start();

    waitForShutdownRequest();
    rz::logLine("Shutting down");
    game.stop();
    web.stop();
    return 0;
}
