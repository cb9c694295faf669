#pragma once
// One lobby: its seats (humans and bots), ready flags, start countdown and phase, and the messages
// that describe it. Seat order is roster order, so a card keeps its place while others come and go.
#include "server/game_datagram.hpp"
#include "server/game_messages.hpp"
#include "server/game_settings.hpp"
#include "server/lobby_catalogue.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rz::server {

struct LobbyMember {
    std::string userName; // the account's user name: rosters and chat carry it
    std::string displayName;
    std::int32_t accountId = -1;
    bool ready = false;
    bool bot = false;
    Endpoint endpoint; // humans only
};

class Lobby {
public:
    explicit Lobby(const LobbyDefinition& definition)
        : definition(&definition)
    {
    }

    const LobbyDefinition& rules() const { return *definition; }
    const std::string& id() const { return definition->id; }
    const std::vector<LobbyMember>& members() const { return seats; }

    std::size_t humanCount() const;
    std::size_t botCount() const;
    // Bots give up their seats, so a lobby is open while humans can still get in and no match runs.
    bool open() const;
    bool allHumansReady() const; // false without humans
    wire::MatchPhase phase() const { return currentPhase; }
    void setPhase(wire::MatchPhase phase) { currentPhase = phase; }

    LobbyMember* findHuman(const Endpoint& endpoint);
    LobbyMember* findMember(const std::string& userName);
    bool seatedAccount(std::int32_t accountId) const;

    // Seats a human, taking the last bot's seat when the lobby is full; answers the bot that gave it up.
    // Call only while open().
    std::optional<LobbyMember> seatHuman(const LobbyMember& human);
    void seatBot(const LobbyMember& bot);
    std::optional<LobbyMember> removeHuman(const Endpoint& endpoint);
    std::vector<LobbyMember> removeAllBots();
    std::optional<LobbyMember> removeLastBot();
    void setAllHumansReady(bool ready);

    std::optional<std::int64_t> countdownEndsMs; // set while the start countdown runs

    std::vector<Endpoint> humanEndpoints() const;
    Bytes rosterMessage() const;
    Bytes readyMessage() const;
    // Everything the lobby screen needs on arrival: rules, arena, empty gem slots, no teams, countdown, phase.
    Bytes fullStateMessage(std::int64_t nowMs) const;

private:
    const LobbyDefinition* definition;
    std::vector<LobbyMember> seats;
    wire::MatchPhase currentPhase = wire::MatchPhase::Lobby;
};

} // namespace rz::server
