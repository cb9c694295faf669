#pragma once
// What the server fuzz target and the corpus recorder share: accounts in memory, short timings, the peers.
#include "server/game_accounts.hpp"
#include "server/game_datagram.hpp"
#include "server/game_settings.hpp"
#include "server/match_records.hpp"
#include "server/memory_accounts.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rz::fuzz {

using server::Account;
using server::AccountDirectory;
using server::Endpoint;
using server::GameSettings;
using server::Statistics;

constexpr int Peers = 8;
constexpr std::int64_t TickMs = 16; // the socket loop's step

inline Endpoint peer(int index)
{
    return Endpoint{0x7F000801u, static_cast<std::uint16_t>(50000 + index)};
}

// Accounts held in memory: the first peers' tokens are "demo", "demo2", ...; bots to fill the lobbies.
class FuzzAccounts : public server::MemoryAccountDirectory {
public:
    FuzzAccounts()
    {
        for (int i = 1; i <= 6; ++i) {
            const std::string token = i == 1 ? "demo" : "demo" + std::to_string(i);
            addHuman(i, token, token, "Demo " + std::to_string(i));
        }
        for (int i = 0; i < 20; ++i)
            addBot(100 + i, "bot" + std::to_string(i));
    }
};

// A finished match's statistics, taken and forgotten.
class FuzzRecords : public server::MatchRecords {
public:
    bool applyMatchStatistics(const std::vector<server::StatisticsDelta>&) override { return true; }
    Statistics statistics(std::int32_t) override { return Statistics{}; }
};

// Short timings, so that a few hundred ticks take a lobby through countdown, match and back.
inline GameSettings fuzzSettings()
{
    GameSettings settings;
    settings.countdownMs = 500;
    settings.classicMatchMs = 2000;
    settings.treasuryMatchMs = 3000;
    settings.resultsMs = 300;
    settings.roundReadyWaitMs = 300;
    settings.queuePlacementDelayMs = 100;
    settings.botChatMeanIntervalMs = 400;
    settings.seed = 7;
    return settings;
}

} // namespace rz::fuzz
