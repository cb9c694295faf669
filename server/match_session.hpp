#pragma once
// The match a lobby plays, behind the MatchSession seam. Phase 2 opens with a round reset and every human
// not ready; the round starts once they have all readied again (their clients do so when their return
// timer runs out) or after a wait; then the simulation runs at a fixed 60 Hz on the lobby's clock, and
// every step sends each human a PlayerMove for every player. The end brings the results (phase 3) and
// the statistics, and after the results time a round reset and phase 1.
#include "server/game_match.hpp"
#include "server/match_records.hpp"
#include "server/sim_bots.hpp"
#include "server/sim_world.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rz::server {

// What outlives one match of a lobby: its PlayerMove sequence (clients drop a lower one than they
// applied last) and how many matches it has played (each match gets its own seed).
struct LobbyMatchHistory {
    std::uint64_t lastSequence = 0;
    std::uint32_t matchesPlayed = 0;
};
using MatchHistoryBook = std::map<std::string, LobbyMatchHistory>; // by lobby id

class SimulatedMatch : public MatchSession {
public:
    enum class Stage { AwaitingReady, Running, Results, Over };

    SimulatedMatch(const Lobby& lobby, const GameSettings& settings, MatchRecords& records, LobbyMatchHistory& history);

    void start(Lobby& lobby, std::int64_t nowMs, Outbox& out) override;
    bool tick(Lobby& lobby, std::int64_t nowMs, Outbox& out) override;
    void onMove(Lobby& lobby, const LobbyMember& member, std::int8_t x, std::int8_t y) override;
    void onLeave(Lobby& lobby, const LobbyMember& member, std::int64_t nowMs, Outbox& out) override;
    Bytes afterRoster(const Lobby& lobby) const override;
    Bytes currentState(const Lobby& lobby) const override;

    Stage stage() const { return currentStage; }
    SimWorld& world() { return *simulation; }

    static constexpr std::int64_t TimerResendMs = 1000; // on whole seconds of the match time
    static constexpr std::int64_t MaxCatchUpTicks = 30; // after a stall, half a second is replayed, not more

private:
    void step(Lobby& lobby, Outbox& out);
    void startRound(Lobby& lobby, Outbox& out);
    void finishRound(Lobby& lobby, Outbox& out);
    void closeMatch(Lobby& lobby, Outbox& out);
    void sendEvents(const Lobby& lobby, const std::vector<SimEvent>& events, Outbox& out);
    void sendPlayerStates(const Lobby& lobby, Outbox& out);
    void recordStatistics(const Lobby& lobby, wire::Winner winner, Outbox& out);
    std::vector<TeamAssignment> teams() const;
    std::vector<bool> slotFlags() const;

    GameSettings settings;
    MatchRecords& records;
    LobbyMatchHistory& history;
    std::unique_ptr<SimWorld> simulation;
    std::vector<SimBotMemory> botMemory; // by player index
    Stage currentStage = Stage::AwaitingReady;
    std::int64_t originMs = 0;   // the lobby clock at tick 0
    std::int64_t ticksDone = 0;  // ticks stepped since originMs
    std::int64_t stageTicks = 0; // ticks spent in the current stage
};

// The factory the server plugs into its lobbies; the histories live as long as the factory.
MatchFactory simulatedMatchFactory(MatchRecords& records);

} // namespace rz::server
