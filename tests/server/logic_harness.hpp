/*
 * Runs server::GameLogic in-process for tests: an in-memory account directory, a clock held in
 * `now` that only advance moves, and helpers that encode one request, pass it to receive and hand
 * back the datagrams the logic queued in reply. advance steps the clock and calls tick, first
 * answering for every endpoint that identify recorded so none times out. The free functions after
 * the class filter an Outbox down to one endpoint and decode its datagrams with the readers from
 * server_messages, keeping their order.
 */
#pragma once
// Drives the game logic without sockets: accounts in memory, a hand-moved clock, datagrams in and out.
#include "server/game_logic.hpp"
#include "server/memory_accounts.hpp"
#include "tests/support/server_messages.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rz::test {

using server::Datagram;
using server::Endpoint;
using server::Outbox;

class MemoryAccounts : public server::MemoryAccountDirectory {
public:
    MemoryAccounts()
    {
        // Six humans, so one lobby can be full of humans with one left over.
        for (int i = 1; i <= 6; ++i) {
            // For i = 1 the suffix is empty, so the humans are named demo, demo2 up to demo6, the
            // names the tests identify with; bots take ids 100 to 119.
            const std::string suffix = i == 1 ? "" : std::to_string(i);
            addHuman(i, "demo" + suffix, "demo" + suffix, "Demo " + std::to_string(i));
        }
        for (int i = 0; i < 20; ++i)
            addBot(100 + i, "bot" + std::to_string(i), "Bot " + std::to_string(i));
        // Account 1 is the only one given statistics here.
        setStatistics(1, {3, 1, 2, 0, 7, 11, 13, 5});
    }
};

inline server::GameSettings quietSettings()
{
    server::GameSettings settings;
    settings.botChatMeanIntervalMs = 0; // bots keep quiet unless a test asks for their chatter
    settings.stateRepeatMs = 0;         // and lobbies do not repeat their state unless a test asks
    settings.seed = 7;
    return settings;
}

inline Endpoint clientAt(int n)
{
    return Endpoint{0x7F000001u, static_cast<std::uint16_t>(40000 + n)};
}

inline wire::Writer request(wire::Opcode opcode)
{
    wire::Writer writer;
    writer.opcode(opcode);
    return writer;
}

class LogicHarness {
public:
    // Members are declared settings, accounts, logic and built in that order, so `accounts` exists
    // before `logic` is constructed with it; reordering the fields would hand logic an unbuilt
    // directory.
    explicit LogicHarness(server::GameSettings settings = quietSettings(),
                          server::MatchFactory matches = server::placeholderMatchFactory())
        : settings(settings)
        , logic(accounts, settings, std::move(matches))
    {
    }

    // A fresh Outbox per call means the result holds only the reply to this one datagram, not
    // earlier traffic.
    Outbox sendBytes(const Endpoint& from, const Bytes& bytes)
    {
        Outbox out;
        logic.receive(from, bytes.data(), bytes.size(), now, out);
        return out;
    }
    Outbox send(const Endpoint& from, const wire::Writer& message) { return sendBytes(from, message.bytes()); }

    // Moves the clock on in ticks of `stepMs`, keeping every client alive unless `keepAlive` is false.
    Outbox advance(std::int64_t ms, std::int64_t stepMs = 50, bool keepAlive = true)
    {
        Outbox all;
        // With ms = 3000 and stepMs = 16 this runs 187 steps of 16 ms and a last one of 8, ending
        // exactly 3000 ms later; ms of zero or less ticks nothing and returns an empty outbox.
        for (std::int64_t done = 0; done < ms; done += stepMs) {
            now += std::min(stepMs, ms - done);
            // Each tick is preceded by a Pong from every recorded endpoint the logic still knows;
            // their replies are discarded so only tick output is returned.
            if (keepAlive)
                for (const Endpoint& endpoint : alive)
                    if (logic.knows(endpoint)) {
                        Outbox ignored;
                        const Bytes pong = request(wire::Pong).bytes();
                        logic.receive(endpoint, pong.data(), pong.size(), now, ignored);
                    }
            logic.tick(now, all);
        }
        return all;
    }

    Outbox identify(const Endpoint& from, const std::string& token)
    {
        // The endpoint is recorded again on every call, so identifying twice makes advance send it
        // two Pongs a step.
        alive.push_back(from);
        auto message = request(wire::Identify);
        message.string(token);
        return send(from, message);
    }

    Outbox join(const Endpoint& from, const std::string& lobbyName)
    {
        auto message = request(wire::JoinLobby);
        message.string(lobbyName);
        return send(from, message);
    }

    Outbox ready(const Endpoint& from, bool value)
    {
        auto message = request(wire::Ready);
        message.boolean(value);
        return send(from, message);
    }

    Outbox chat(const Endpoint& from, const std::string& text)
    {
        auto message = request(wire::Chat);
        message.string(text);
        return send(from, message);
    }

    std::vector<wire::LobbyEntry> lobbyList(const Endpoint& from)
    {
        for (const Datagram& datagram : send(from, request(wire::LobbyList)))
            if (auto list = readLobbyList(datagram.bytes))
                return *list;
        // No lobby-list reply gives the same empty vector as an empty list.
        return {};
    }

    server::GameSettings settings;
    MemoryAccounts accounts;
    server::GameLogic logic;
    std::int64_t now = 1000;
    std::vector<Endpoint> alive;
};

inline std::vector<Bytes> sentTo(const Outbox& out, const Endpoint& to)
{
    std::vector<Bytes> datagrams;
    for (const Datagram& datagram : out)
        if (datagram.to == to)
            datagrams.push_back(datagram.bytes);
    return datagrams;
}

inline std::vector<std::uint32_t> opcodesTo(const Outbox& out, const Endpoint& to)
{
    std::vector<std::uint32_t> opcodes;
    for (const Bytes& bytes : sentTo(out, to))
        opcodes.push_back(opcodeOf(bytes));
    return opcodes;
}

inline std::vector<MatchUpdateView> matchUpdatesTo(const Outbox& out, const Endpoint& to)
{
    std::vector<MatchUpdateView> updates;
    for (const Bytes& bytes : sentTo(out, to))
        if (auto update = readMatchUpdate(bytes))
            updates.push_back(*update);
    return updates;
}

inline std::vector<wire::ChatLine> chatsTo(const Outbox& out, const Endpoint& to)
{
    std::vector<wire::ChatLine> lines;
    for (const Bytes& bytes : sentTo(out, to))
        if (auto line = readChat(bytes))
            lines.push_back(*line);
    return lines;
}

inline std::optional<wire::RosterBody> lastRosterTo(const Outbox& out, const Endpoint& to)
{
    std::optional<wire::RosterBody> last;
    for (const Bytes& bytes : sentTo(out, to))
        if (auto roster = readRoster(bytes))
            last = roster;
    return last;
}

} // namespace rz::test
