#pragma once
// The game server on its UDP socket: one thread that receives datagrams, hands them to the game logic,
// sends what it answers, and ticks the logic at a fixed step.
#include "server/game_accounts.hpp"
#include "server/game_logic.hpp"
#include "server/game_settings.hpp"
#include "server/match_records.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace rz::server {

class GameServer {
public:
    GameServer(Database& database, const GameSettings& settings, std::string host,
               std::uint16_t port = wire::ServerPort);
    GameServer(AccountDirectory& accounts, const GameSettings& settings, std::string host,
               std::uint16_t port = wire::ServerPort, MatchFactory matchFactory = placeholderMatchFactory());
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the socket and starts the thread; false (with a log line) when the address cannot be bound.
    bool start();
    // Ends the thread within one poll interval; safe to call twice.
    void stop();
    // The port bound by start(): the one asked for, or the one the system chose for port 0 (tests).
    std::uint16_t boundPort() const { return port; }

    static constexpr int TickMilliseconds = 16; // about 60 ticks a second, the pace a match needs

private:
    void run();
    void sendAll(Outbox& out);

    std::unique_ptr<DatabaseAccountDirectory> ownedAccounts;
    std::unique_ptr<DatabaseMatchRecords> ownedRecords;
    GameLogic logic;
    std::string host;
    std::uint16_t port;
    int socketHandle = -1;
    std::atomic<bool> quit{false}; // set by stop(), read by the server thread
    std::thread thread;
};

} // namespace rz::server
