#pragma once
// The seam where a match plugs into a lobby. The lobby logic starts a session when the countdown runs
// out, feeds it the members' input while it runs, ticks it, and takes the lobby back to phase 1 once
// the session says it is over.
#include "server/game_datagram.hpp"
#include "server/game_settings.hpp"
#include "server/lobby.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace rz::server {

class MatchSession {
public:
    virtual ~MatchSession() = default;
    // Phase 2 has begun: announce it to the lobby's humans.
    virtual void start(Lobby& lobby, std::int64_t nowMs, Outbox& out) = 0;
    // Advances the match; answers true once it is over (the lobby then returns to phase 1).
    virtual bool tick(Lobby& lobby, std::int64_t nowMs, Outbox& out) = 0;
    virtual void onMove(Lobby&, const LobbyMember&, std::int8_t /*x*/, std::int8_t /*y*/) { }
    // The member's ready flag is already set; the lobby sends the ready list.
    virtual void onReady(Lobby&, const LobbyMember&, std::int64_t /*nowMs*/, Outbox&) { }
    // Called after the member has left the lobby.
    virtual void onLeave(Lobby&, const LobbyMember&, std::int64_t /*nowMs*/, Outbox&) { }
    // Sent right after every Roster while the match runs: a Roster rebuilds the client's players without
    // teams, so the match restores what it needs (empty: nothing).
    virtual Bytes afterRoster(const Lobby&) const { return {}; }
    // The match's part of the lobby's state, repeated every second while the match lasts (empty: nothing).
    virtual Bytes currentState(const Lobby&) const { return {}; }
};

using MatchFactory = std::function<std::unique_ptr<MatchSession>(const Lobby&, const GameSettings&)>;

// Until the match itself exists: phase 2 for the mode's match time, then over.
class TimedPlaceholderMatch : public MatchSession {
public:
    explicit TimedPlaceholderMatch(std::int64_t lengthMs)
        : lengthMs(lengthMs)
    {
    }
    void start(Lobby& lobby, std::int64_t nowMs, Outbox& out) override;
    bool tick(Lobby& lobby, std::int64_t nowMs, Outbox& out) override;

private:
    std::int64_t lengthMs;
    std::int64_t endsMs = 0;
};

MatchFactory placeholderMatchFactory();
std::int64_t matchLengthMs(const Lobby& lobby, const GameSettings& settings);

// Sends one datagram to every human of the lobby.
void sendToHumans(const Lobby& lobby, const Bytes& bytes, Outbox& out);

} // namespace rz::server
