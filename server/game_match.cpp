/*
 * Helpers shared by the lobby logic and matches, and the placeholder session. sendToHumans appends
 * one copy of the bytes per seated human; matchLengthMs picks the treasury or classic length by
 * the lobby's mode.
 */
#include "server/game_match.hpp"

namespace rz::server {

void sendToHumans(const Lobby& lobby, const Bytes& bytes, Outbox& out)
{
    for (const Endpoint& endpoint : lobby.humanEndpoints())
        out.push_back({endpoint, bytes});
}

std::int64_t matchLengthMs(const Lobby& lobby, const GameSettings& settings)
{
    return lobby.rules().gameMode == wire::GameModeTreasury ? settings.treasuryMatchMs : settings.classicMatchMs;
}

void TimedPlaceholderMatch::start(Lobby& lobby, std::int64_t nowMs, Outbox& out)
{
    // Clients get phase Running with the full length as timer, and the countdown flag is cleared.
    endsMs = nowMs + lengthMs;
    message::MatchUpdate update(lobby.id());
    update.countdownFlag(false).timer(static_cast<std::uint64_t>(lengthMs)).phase(wire::MatchPhase::Running);
    sendToHumans(lobby, update.bytes(), out);
}

bool TimedPlaceholderMatch::tick(Lobby&, std::int64_t nowMs, Outbox&)
{
    // Over on the first tick at or after start plus length.
    return nowMs >= endsMs;
}

MatchFactory placeholderMatchFactory()
{
    return [](const Lobby& lobby, const GameSettings& settings) -> std::unique_ptr<MatchSession> {
        return std::make_unique<TimedPlaceholderMatch>(matchLengthMs(lobby, settings));
    };
}

} // namespace rz::server
