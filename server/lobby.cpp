/*
 * Keeps one lobby's seats as a vector in roster order, mixing humans and bots, and answers counts,
 * readiness and lookups by endpoint, user name or account from it. Seating fills free seats first;
 * once all LobbySeats are taken, a human replaces the bot in the last bot seat and that bot is
 * handed back to the caller. Removals likewise return what they took, so callers can announce or
 * reuse it. The message builders walk the same seats in the same order, so the roster, ready list
 * and full-state update all list members alike.
 */
#include "server/lobby.hpp"

#include <algorithm>

namespace rz::server {

std::size_t Lobby::humanCount() const
{
    return static_cast<std::size_t>(
        std::count_if(seats.begin(), seats.end(), [](const LobbyMember& member) { return !member.bot; }));
}

std::size_t Lobby::botCount() const
{
    // Every seat holds either a human or a bot, so bots are the remainder.
    return seats.size() - humanCount();
}

bool Lobby::open() const
{
    // Only humans count toward fullness: a lobby filled with bots stays open, because seatHuman
    // can displace one of them.
    return currentPhase == wire::MatchPhase::Lobby && humanCount() < LobbySeats;
}

bool Lobby::allHumansReady() const
{
    bool anyHuman = false;
    for (const LobbyMember& member : seats) {
        if (member.bot)
            continue;
        anyHuman = true;
        if (!member.ready)
            return false;
    }
    // A lobby with no humans, or no seats at all, is never all ready.
    return anyHuman;
}

LobbyMember* Lobby::findHuman(const Endpoint& endpoint)
{
    // Bots are skipped: only a human's seat is matched by endpoint.
    for (LobbyMember& member : seats)
        if (!member.bot && member.endpoint == endpoint)
            return &member;
    return nullptr;
}

LobbyMember* Lobby::findMember(const std::string& userName)
{
    // Bots match too; the first seat with that user name wins.
    for (LobbyMember& member : seats)
        if (member.userName == userName)
            return &member;
    return nullptr;
}

bool Lobby::seatedAccount(std::int32_t accountId) const
{
    return std::any_of(seats.begin(), seats.end(),
                       [accountId](const LobbyMember& member) { return member.accountId == accountId; });
}

std::optional<LobbyMember> Lobby::seatHuman(const LobbyMember& human)
{
    if (seats.size() < LobbySeats) {
        seats.push_back(human);
        return std::nullopt;
    }
    // Scans from the back, so the bot in the last bot seat yields, and the human takes that exact
    // seat, leaving every other card in place.
    for (auto seat = seats.rbegin(); seat != seats.rend(); ++seat) {
        if (seat->bot) {
            LobbyMember bot = *seat;
            *seat = human;
            return bot;
        }
    }
    return std::nullopt; // full of humans: open() said no, nothing is seated
}

void Lobby::seatBot(const LobbyMember& bot)
{
    // A full lobby drops the bot without seating it.
    if (seats.size() < LobbySeats)
        seats.push_back(bot);
}

std::optional<LobbyMember> Lobby::removeHuman(const Endpoint& endpoint)
{
    for (auto seat = seats.begin(); seat != seats.end(); ++seat) {
        if (!seat->bot && seat->endpoint == endpoint) {
            LobbyMember member = *seat;
            // Erasing shifts the later seats left, so their relative roster order holds.
            seats.erase(seat);
            return member;
        }
    }
    return std::nullopt;
}

std::vector<LobbyMember> Lobby::removeAllBots()
{
    std::vector<LobbyMember> bots;
    for (const LobbyMember& member : seats)
        if (member.bot)
            bots.push_back(member);
    // Bots are copied out first, in roster order, then removed in a single pass.
    seats.erase(std::remove_if(seats.begin(), seats.end(), [](const LobbyMember& member) { return member.bot; }),
                seats.end());
    return bots;
}

std::optional<LobbyMember> Lobby::removeLastBot()
{
    for (auto seat = seats.rbegin(); seat != seats.rend(); ++seat) {
        if (seat->bot) {
            LobbyMember bot = *seat;
            // A reverse iterator's base() points one past its element, so std::next(seat).base()
            // is the forward iterator to this same bot.
            seats.erase(std::next(seat).base());
            return bot;
        }
    }
    return std::nullopt;
}

void Lobby::setAllHumansReady(bool ready)
{
    for (LobbyMember& member : seats)
        if (!member.bot)
            member.ready = ready;
}

std::vector<Endpoint> Lobby::humanEndpoints() const
{
    std::vector<Endpoint> endpoints;
    for (const LobbyMember& member : seats)
        if (!member.bot)
            endpoints.push_back(member.endpoint);
    return endpoints;
}

Bytes Lobby::rosterMessage() const
{
    wire::RosterBody roster{id(), {}};
    for (const LobbyMember& member : seats)
        roster.entries.push_back({member.userName, static_cast<std::uint16_t>(member.accountId), member.ready});
    return message::roster(roster);
}

Bytes Lobby::readyMessage() const
{
    wire::ReadyBody ready{id(), {}};
    for (const LobbyMember& member : seats)
        ready.entries.push_back({member.userName, member.ready});
    return message::readyList(ready);
}

Bytes Lobby::fullStateMessage(std::int64_t nowMs) const
{
    std::vector<TeamAssignment> teams;
    for (const LobbyMember& member : seats)
        teams.push_back({member.userName, wire::TeamUnassigned});

    message::MatchUpdate update(id());
    update.gameMode(definition->gameMode)
        .queueType(definition->queueType)
        .powerups(definition->powerups)
        .arena(definition->arena)
        .gemSlots({})
        .teams(teams)
        .countdownFlag(countdownEndsMs.has_value());
    if (countdownEndsMs)
        update.timer(static_cast<std::uint64_t>(std::max<std::int64_t>(0, *countdownEndsMs - nowMs)));
    update.phase(currentPhase);
    return update.bytes();
}

} // namespace rz::server
