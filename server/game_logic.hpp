#pragma once
// The game server without its socket: connections, lobbies, the queue, chat, bots and the start
// countdown, driven by (datagram in, time now) and by ticks, answering with datagrams to send.
// Not thread-safe: one thread (the socket loop, or a test) drives it.
#include "server/bot_pool.hpp"
#include "server/game_accounts.hpp"
#include "server/game_chat.hpp"
#include "server/game_datagram.hpp"
#include "server/game_match.hpp"
#include "server/game_settings.hpp"
#include "server/lobby.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rz::server {

class GameLogic {
public:
    GameLogic(AccountDirectory& accounts, const GameSettings& settings,
              MatchFactory matchFactory = placeholderMatchFactory());

    void receive(const Endpoint& from, const std::uint8_t* data, std::size_t size, std::int64_t nowMs, Outbox& out);
    // Connection upkeep, queue placement, countdowns, matches and bot chat.
    void tick(std::int64_t nowMs, Outbox& out);

    bool knows(const Endpoint& endpoint) const { return clients.count(endpoint) != 0; }
    std::size_t clientCount() const { return clients.size(); }
    std::size_t queueSize() const { return queue.size(); }
    const std::vector<Lobby>& lobbies() const { return lobbyList; }

private:
    struct Client {
        Endpoint endpoint;
        std::optional<Account> account; // none: a guest
        std::int64_t lastHeardMs = 0;
        std::int64_t lastPingMs = 0;
        std::int64_t identifiedMs = 0; // when its last Identify arrived
        int lobby = -1;                // index into lobbyList
        std::optional<std::int64_t> queuedSinceMs;
        ChatAllowance chat;

        std::string name() const { return account ? account->userName : std::string("guest"); }
    };

    void onIdentify(const Endpoint& from, wire::Reader& reader, std::int64_t nowMs, Outbox& out);
    void onChat(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out);
    void onJoinLobby(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out);
    void onLeaveLobby(Client& client, std::int64_t nowMs, Outbox& out);
    void onRosterRequest(Client& client, wire::Reader& reader, Outbox& out);
    void onReady(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out);
    void onMove(Client& client, wire::Reader& reader);
    void onQueueJoin(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out);

    void forget(const Endpoint& endpoint, std::int64_t nowMs, Outbox& out, const std::string& reason);
    void leaveQueue(Client& client, bool tellClient, Outbox& out);
    void leaveLobby(Client& client, bool tellClient, std::int64_t nowMs, Outbox& out);
    bool placeInLobby(Client& client, int lobbyIndex, std::int64_t nowMs, Outbox& out);
    void placeQueuedClients(std::int64_t nowMs, Outbox& out);
    int lobbyForQueue() const;

    void fillWithBots(int lobbyIndex);
    void updateCountdown(int lobbyIndex, std::int64_t nowMs, Outbox& out);
    void cancelCountdown(int lobbyIndex, Outbox& out);
    void startMatch(int lobbyIndex, std::int64_t nowMs, Outbox& out);
    void endMatch(int lobbyIndex, const char* how);
    void sendLobbyState(int lobbyIndex, std::int64_t nowMs, Outbox& out);
    void repeatLobbyState(int lobbyIndex, std::int64_t nowMs, Outbox& out);
    void botChat(int lobbyIndex, std::int64_t elapsedMs, Outbox& out);
    void announce(int lobbyIndex, const std::string& text, Outbox& out);
    // What the running match sends after a Roster; to one client, or to all humans when `to` is null.
    void followRoster(int lobbyIndex, const Endpoint* to, Outbox& out);

    AccountDirectory& accounts;
    GameSettings settings;
    MatchFactory matchFactory;
    std::mt19937 random;
    BotPool bots;
    std::map<Endpoint, Client> clients;
    std::vector<Endpoint> queue; // in order of arrival
    std::vector<Lobby> lobbyList;
    std::vector<std::unique_ptr<MatchSession>> matches; // one slot per lobby, set while its match runs
    std::vector<std::int64_t> stateRepeatedMs;          // per lobby: when its members last heard its state
    std::optional<std::int64_t> lastTickMs;
};

} // namespace rz::server
