// The practice server under full load: all four lobbies in a match, five humans each, every human sending
// its input every tick. Measures the game logic's tick (simulation, bots and encoding every datagram) at
// the server's 16 ms step, and counts the datagrams it hands to the socket.
#include "server/game_logic.hpp"
#include "server/lobby_catalogue.hpp"
#include "server/match_session.hpp"
#include "server/memory_accounts.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

using namespace rz::server;

// Twenty humans whose ids run 1 to 20 and whose names, "human0" to "human19", match the identify
// messages sent below, and twenty bots with ids 100 to 119.
class BenchAccounts : public MemoryAccountDirectory {
public:
    BenchAccounts()
    {
        for (int i = 0; i < 20; ++i)
            addHuman(i + 1, "human" + std::to_string(i), "human" + std::to_string(i), "");
        for (int i = 0; i < 20; ++i)
            addBot(100 + i, "bot" + std::to_string(i));
    }
};

// Accepts every statistics update and answers every query with default statistics, so finishing a
// match touches no store.
class NoRecords : public MatchRecords {
public:
    bool applyMatchStatistics(const std::vector<StatisticsDelta>&) override { return true; }
    Statistics statistics(std::int32_t) override { return {}; }
};

void receive(GameLogic& logic, const Endpoint& from, const rz::wire::Writer& message, std::int64_t now, Outbox& out)
{
    logic.receive(from, message.bytes().data(), message.bytes().size(), now, out);
}

void BM_FourFullLobbiesTick(benchmark::State& state)
{
    BenchAccounts accounts;
    NoRecords records;
    GameSettings settings;
    settings.botChatMeanIntervalMs = 0;
    // One hour of match time, against the one minute the measured run simulates.
    settings.classicMatchMs = settings.treasuryMatchMs = 60LL * 60 * 1000; // the match outlasts the run
    GameLogic logic(accounts, settings, simulatedMatchFactory(records));

    std::vector<Endpoint> humans;
    std::int64_t now = 0;
    Outbox out;
    // Loopback endpoints on ports 41000 to 41019. Since i / 5 picks the lobby, humans 0 to 4 join
    // the first catalogue lobby and 15 to 19 the fourth, so the catalogue must list at least four
    // lobbies.
    for (int i = 0; i < 20; ++i) {
        const Endpoint endpoint{0x7F000001u, static_cast<std::uint16_t>(41000 + i)};
        humans.push_back(endpoint);
        receive(logic, endpoint, rz::wire::identifyMessage("human" + std::to_string(i)), now, out);
        receive(logic, endpoint, rz::wire::joinLobbyRequest(lobbyCatalogue()[static_cast<std::size_t>(i / 5)].name),
                now, out);
        receive(logic, endpoint, rz::wire::readyRequest(true), now, out);
    }
    // Advances the clock in the server's 16 ms steps and empties the outbox after each tick, so
    // nothing piles up outside the measured loop.
    const auto runFor = [&](std::int64_t ms) {
        for (std::int64_t end = now + ms; now < end; now += 16) {
            logic.tick(now, out);
            out.clear();
        }
    };
    runFor(settings.countdownMs + 100);
    for (const Endpoint& endpoint : humans)
        receive(logic, endpoint, rz::wire::readyRequest(true), now, out);
    runFor(100);
    // Drops replies to the ready requests above so they are not counted in the first measured
    // turn.
    out.clear();

    std::vector<double> tickMicros;
    std::size_t datagrams = 0;
    std::int64_t simulatedMs = 0;
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        for (std::size_t i = 0; i < humans.size(); ++i) {
            // Each axis is -100, 0 or 100. For example, turn 1 gives human 0 an x of (0 % 3 - 1) *
            // 100 = -100 and human 1 an x of 0. Directions change every 40 turns for x and every
            // 55 turns for y, staggered by index.
            const auto x = static_cast<std::int8_t>(((turn / 40 + static_cast<int>(i)) % 3 - 1) * 100);
            const auto y = static_cast<std::int8_t>(((turn / 55 + static_cast<int>(i) * 2) % 3 - 1) * 100);
            receive(logic, humans[i], rz::wire::playerMoveRequest(x, y), now, out);
            receive(logic, humans[i], rz::wire::pongMessage(), now, out);
        }
        now += 16;
        simulatedMs += 16;
        // Only the tick is timed; the moves and pongs received before it are not.
        const auto before = std::chrono::steady_clock::now();
        logic.tick(now, out);
        const auto after = std::chrono::steady_clock::now();
        tickMicros.push_back(std::chrono::duration<double, std::micro>(after - before).count());
        // The outbox at this point also holds anything the receives of this turn queued.
        datagrams += out.size();
        out.clear();
    }
    std::sort(tickMicros.begin(), tickMicros.end());
    const auto percentile = [&](double p) {
        // The index is p times the count, truncated and clamped to the last entry. With 3750
        // ticks, p99 reads index 3712.
        return tickMicros[std::min(tickMicros.size() - 1, static_cast<std::size_t>(p * tickMicros.size()))];
    };
    state.counters["tick_p50_us"] = percentile(0.50);
    state.counters["tick_p99_us"] = percentile(0.99);
    state.counters["datagrams_per_s"] = static_cast<double>(datagrams) * 1000.0 / static_cast<double>(simulatedMs);
    // The share of the 16 000 µs step that the p99 tick takes; 800 µs would give 5.
    state.counters["busy_percent_p99"] = percentile(0.99) / 16000.0 * 100.0;
}
// 3750 ticks of 16 ms make 60 000 simulated ms.
BENCHMARK(BM_FourFullLobbiesTick)->Iterations(3750)->Unit(benchmark::kMicrosecond); // one minute at 16 ms

} // namespace

BENCHMARK_MAIN();
