/*
 * Runs the game rules without a socket: receive decodes one datagram and dispatches it by opcode,
 * tick handles silence timeouts, pings, queue placement, countdowns, matches, bot chat and
 * periodic state repeats, and both only append datagrams to the caller's Outbox. Clients are keyed
 * by endpoint, and a client's lobby index and queue flag must stay in step with the lobby's seats
 * and the queue vector, so every exit goes through leaveLobby, leaveQueue or forget. lobbyList,
 * matches and stateRepeatedMs are parallel vectors sized once in the constructor and share one
 * index. A match slot is filled between startMatch and endMatch, and while it is filled rosters
 * are followed by the match's afterRoster bytes.
 */
#include "server/game_logic.hpp"

#include "resources/log.hpp"

#include <algorithm>

namespace rz::server {

namespace {

// Only accounts with an id in 0..0xFFFF, a user name and no bot flag may take a seat; onIdentify
// turns any other account into a guest.
bool accountFitsRoster(const Account& account)
{
    return account.id >= 0 && account.id <= 0xFFFF && !account.userName.empty() && !account.bot;
}

// An empty display name falls back to the user name.
std::string displayNameOf(const Account& account)
{
    return account.displayName.empty() ? account.userName : account.displayName;
}

} // namespace

// One Lobby per catalogue entry, with one matches slot and one stateRepeatedMs slot each in the
// same order. random is seeded from settings.seed, so a fixed seed repeats bot picks and bot chat.
GameLogic::GameLogic(AccountDirectory& accounts, const GameSettings& settings, MatchFactory matchFactory)
    : accounts(accounts)
    , settings(settings)
    , matchFactory(std::move(matchFactory))
    , random(settings.seed)
    , bots(accounts.botAccounts())
{
    for (const LobbyDefinition& definition : lobbyCatalogue())
        lobbyList.emplace_back(definition);
    matches.resize(lobbyList.size());
    stateRepeatedMs.resize(lobbyList.size(), 0);
}

void GameLogic::receive(const Endpoint& from, const std::uint8_t* data, std::size_t size, std::int64_t nowMs,
                        Outbox& out)
{
    // Every message starts with a 4-byte opcode; shorter or oversized datagrams are dropped
    // without reply.
    if (size < 4 || size > MaxDatagramBytes)
        return;
    wire::Reader reader(data, size);
    const std::uint32_t opcode = reader.u32();
    auto known = clients.find(from);

    // Pings are answered for anyone, identified or not; for a known client they also count as
    // contact.
    if (opcode == wire::Ping) {
        out.push_back({from, message::pong()});
        if (known != clients.end())
            known->second.lastHeardMs = nowMs;
        return;
    }
    if (opcode == wire::Identify) {
        onIdentify(from, reader, nowMs, out);
        return;
    }
    // From here on every message, known opcode or not, refreshes lastHeardMs, which tick compares
    // with silenceTimeoutMs.
    if (known == clients.end())
        return; // not identified: only pings are answered

    Client& client = known->second;
    client.lastHeardMs = nowMs;
    switch (opcode) {
    // forget erases the map entry that client refers to, so nothing may touch client after this
    // case.
    case wire::Goodbye: forget(from, nowMs, out, "goodbye"); break;
    case wire::LobbyList: {
        std::vector<wire::LobbyEntry> entries;
        // The count is of humans only, so bots never make a lobby look busy.
        for (const Lobby& lobby : lobbyList)
            entries.push_back({lobby.rules().name, static_cast<std::uint32_t>(lobby.humanCount()), lobby.open()});
        out.push_back({from, message::lobbyList(entries)});
        break;
    }
    case wire::Chat: onChat(client, reader, nowMs, out); break;
    case wire::JoinLobby: onJoinLobby(client, reader, nowMs, out); break;
    case wire::LeaveLobby: onLeaveLobby(client, nowMs, out); break;
    case wire::Roster: onRosterRequest(client, reader, out); break;
    case wire::Ready: onReady(client, reader, nowMs, out); break;
    case wire::PlayerMove: onMove(client, reader); break;
    case wire::QueueJoin: onQueueJoin(client, reader, nowMs, out); break;
    default: break; // Pong and anything unknown: the contact is all it is worth
    }
}

// The order matters: a repeat inside IdentifyRepeatWindowMs is answered and keeps everything,
// otherwise the old seat and queue place are dropped, other endpoints of the same account are
// forgotten, and only then is the entry written.
void GameLogic::onIdentify(const Endpoint& from, wire::Reader& reader, std::int64_t nowMs, Outbox& out)
{
    const std::string token = reader.string();
    if (!reader.ok() || token.size() > MaxTokenBytes)
        return;
    auto known = clients.find(from);
    // The cap refuses only new endpoints; a known endpoint may always identify again.
    if (known == clients.end() && clients.size() >= MaxClients)
        return;
    // A client identifies again only after five seconds without a word from us; sooner, the same Identify has
    // come twice (duplicated or delayed on the way): answer it again and keep the client's seat.
    if (known != clients.end() && known->second.account && nowMs - known->second.identifiedMs < IdentifyRepeatWindowMs
        && accounts.accountByToken(token) && accounts.accountByToken(token)->id == known->second.account->id) {
        known->second.lastHeardMs = nowMs;
        out.push_back(
            {from, message::playerStats(known->second.account->id, accounts.statistics(known->second.account->id))});
        return;
    }

    // A client identifies again only after it lost contact and went back to its menu: drop what the
    // server still holds for it, so it is not left as a ghost in a lobby or the queue.
    if (known != clients.end()) {
        // tellClient is true so the client also receives LeaveLobby and QueueLeave.
        leaveLobby(known->second, true, nowMs, out);
        leaveQueue(known->second, true, out);
    }

    std::optional<Account> account;
    // An empty token is never looked up: the client stays a guest.
    if (!token.empty())
        account = accounts.accountByToken(token);
    if (account && !accountFitsRoster(*account))
        account.reset();

    // One seat per account: a newer connection of the same account replaces the older one.
    if (account) {
        // Endpoints are collected first because forget erases from clients, which would break this
        // loop's iteration.
        std::vector<Endpoint> older;
        for (const auto& [endpoint, other] : clients)
            if (endpoint != from && other.account && other.account->id == account->id)
                older.push_back(endpoint);
        for (const Endpoint& endpoint : older)
            forget(endpoint, nowMs, out, "replaced by a newer connection");
    }

    // operator[] creates the entry for a new endpoint and reuses a known one; a reused entry keeps
    // its chat allowance, and its lobby and queue place were cleared above.
    Client& client = clients[from];
    client.endpoint = from;
    client.account = account;
    client.lastHeardMs = nowMs;
    client.lastPingMs = nowMs;
    client.identifiedMs = nowMs;
    if (account) {
        logLine("Client identified: " + account->userName + " (" + from.text() + ")");
        // Only account holders get an answer; a guest's Identify is answered with nothing.
        out.push_back({from, message::playerStats(account->id, accounts.statistics(account->id))});
    } else {
        logLine("Guest connected: " + from.text());
    }
}

// Guests and clients outside a lobby cannot chat. The text is bounded before the allowance is
// charged, so a line that ends up empty costs no allowance.
void GameLogic::onChat(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out)
{
    const std::string received = reader.string();
    if (!reader.ok() || client.lobby < 0 || !client.account)
        return;
    const std::string text = boundedChatText(received);
    if (text.empty())
        return;
    switch (client.chat.take(nowMs)) {
    case ChatAllowance::Verdict::Send:
        // Goes to every human of the lobby, the sender included, under the user name rather than
        // the display name.
        sendToHumans(lobbyList[client.lobby], message::chat(client.account->userName, text), out);
        break;
    case ChatAllowance::Verdict::DropWithNotice:
        // Only the flooding client hears the notice; the other humans see nothing.
        out.push_back({client.endpoint, message::chat(ServerChatSender, ChatFloodNotice)});
        break;
    case ChatAllowance::Verdict::Drop: break;
    }
}

// Lobbies are matched by their rules' name; a name that matches none is ignored, and a closed
// lobby gets no answer from placeInLobby.
void GameLogic::onJoinLobby(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out)
{
    const std::string name = reader.string();
    if (!reader.ok() || name.size() > MaxLobbyNameBytes || !client.account)
        return;
    for (std::size_t i = 0; i < lobbyList.size(); ++i)
        if (lobbyList[i].rules().name == name)
            placeInLobby(client, static_cast<int>(i), nowMs, out);
}

void GameLogic::onLeaveLobby(Client& client, std::int64_t nowMs, Outbox& out)
{
    // Answered even when the server holds no seat for it, so a confused client always gets back to its menu.
    if (client.lobby >= 0)
        leaveLobby(client, true, nowMs, out);
    else
        out.push_back({client.endpoint, message::leaveLobby()});
}

// Only the literal "CURRENT" is served, to this client alone, followed by the match's afterRoster
// bytes when a match runs.
void GameLogic::onRosterRequest(Client& client, wire::Reader& reader, Outbox& out)
{
    const std::string which = reader.string();
    if (!reader.ok() || which != "CURRENT" || client.lobby < 0)
        return;
    out.push_back({client.endpoint, lobbyList[client.lobby].rosterMessage()});
    followRoster(client.lobby, &client.endpoint, out);
}

// The flag is stored even during a match; with a match the session decides what it means,
// otherwise the countdown is started or cancelled from the new flags.
void GameLogic::onReady(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out)
{
    const bool ready = reader.boolean();
    if (!reader.ok() || client.lobby < 0)
        return;
    Lobby& lobby = lobbyList[client.lobby];
    // A lobby index is not enough: the client must also be seated as a human there.
    LobbyMember* member = lobby.findHuman(client.endpoint);
    if (!member)
        return;
    member->ready = ready;
    sendToHumans(lobby, lobby.readyMessage(), out);
    if (matches[client.lobby])
        matches[client.lobby]->onReady(lobby, *member, nowMs, out);
    else
        updateCountdown(client.lobby, nowMs, out);
}

// Moves matter only while a match runs; otherwise they are dropped.
void GameLogic::onMove(Client& client, wire::Reader& reader)
{
    const std::int8_t x = reader.i8();
    const std::int8_t y = reader.i8();
    if (!reader.ok() || client.lobby < 0 || !matches[client.lobby])
        return;
    Lobby& lobby = lobbyList[client.lobby];
    if (const LobbyMember* member = lobby.findHuman(client.endpoint)) {
        // Each axis is limited to -100..100 before the match sees it, e.g. -128 becomes -100.
        const auto clamp = [](std::int8_t v) { return static_cast<std::int8_t>(std::clamp<int>(v, -100, 100)); };
        matches[client.lobby]->onMove(lobby, *member, clamp(x), clamp(y));
    }
}

// Only the casual queue type is accepted, and only from account holders.
void GameLogic::onQueueJoin(Client& client, wire::Reader& reader, std::int64_t nowMs, Outbox& out)
{
    const std::int32_t queueType = reader.i32();
    if (!reader.ok() || !client.account || queueType != static_cast<std::int32_t>(wire::QueueCasual))
        return;
    if (client.lobby >= 0) {
        // Already placed: the placement was lost on the way, so the client asks again. Tell it again.
        placeInLobby(client, client.lobby, nowMs, out);
        return;
    }
    // A repeated QueueJoin keeps the client's place and first time and is only acknowledged again.
    if (!client.queuedSinceMs) {
        // When the queue is full the request gets no answer.
        if (queue.size() >= MaxQueueSize)
            return;
        queue.push_back(client.endpoint);
        client.queuedSinceMs = nowMs;
        logLine(client.name() + " joined the queue");
    }
    out.push_back({client.endpoint, message::queueJoin()});
}

// Drops the endpoint's seat and queue place without telling it, then erases the entry; an unknown
// endpoint is ignored.
void GameLogic::forget(const Endpoint& endpoint, std::int64_t nowMs, Outbox& out, const std::string& reason)
{
    auto known = clients.find(endpoint);
    if (known == clients.end())
        return;
    leaveLobby(known->second, false, nowMs, out);
    leaveQueue(known->second, false, out);
    logLine("Client forgotten: " + known->second.name() + " (" + endpoint.text() + "), " + reason);
    clients.erase(known);
}

// queuedSinceMs and presence in queue go together; placeQueuedClients skips any queue entry whose
// client has no queuedSinceMs.
void GameLogic::leaveQueue(Client& client, bool tellClient, Outbox& out)
{
    if (!client.queuedSinceMs)
        return;
    client.queuedSinceMs.reset();
    queue.erase(std::remove(queue.begin(), queue.end(), client.endpoint), queue.end());
    if (tellClient)
        out.push_back({client.endpoint, message::queueLeave()});
}

// client.lobby is cleared first, so the calls below see the client outside the lobby. The client
// is told when asked even if the lobby held no seat for it; the rest runs only when a member was
// really removed.
void GameLogic::leaveLobby(Client& client, bool tellClient, std::int64_t nowMs, Outbox& out)
{
    if (client.lobby < 0)
        return;
    const int index = client.lobby;
    client.lobby = -1;
    Lobby& lobby = lobbyList[index];
    const std::optional<LobbyMember> member = lobby.removeHuman(client.endpoint);
    if (tellClient)
        out.push_back({client.endpoint, message::leaveLobby()});
    if (!member)
        return;
    logLine(member->userName + " left lobby " + lobby.id());
    if (matches[index])
        matches[index]->onLeave(lobby, *member, nowMs, out);

    if (lobby.humanCount() == 0) {
        // Nobody left to play for: the bots go home and the lobby starts afresh.
        if (matches[index])
            endMatch(index, "abandoned");
        // Reset without cancelCountdown: no human is left to be told.
        lobby.countdownEndsMs.reset();
        // Bots return to the pool so other lobbies can seat them.
        for (const LobbyMember& bot : lobby.removeAllBots())
            bots.release(bot);
        return;
    }
    // The freed seat is refilled from the pool before the new roster and ready list go out.
    fillWithBots(index);
    sendToHumans(lobby, lobby.rosterMessage(), out);
    followRoster(index, nullptr, out);
    sendToHumans(lobby, lobby.readyMessage(), out);
    announce(index, member->displayName + " left the lobby.", out);
    // Any departure cancels a running countdown; updateCountdown then restarts it at full length
    // if every remaining human is ready.
    if (lobby.countdownEndsMs)
        cancelCountdown(index, out);
    updateCountdown(index, nowMs, out);
}

// Returns false only when a new seat is refused (lobby not open, or a guest); re-placement and
// seating return true.
bool GameLogic::placeInLobby(Client& client, int lobbyIndex, std::int64_t nowMs, Outbox& out)
{
    Lobby& lobby = lobbyList[lobbyIndex];
    if (client.lobby == lobbyIndex) {
        // Already seated (the client lost track of it): bring its screen up to date again.
        out.push_back({client.endpoint, message::joinLobby(lobby.id())});
        sendLobbyState(lobbyIndex, nowMs, out);
        return true;
    }
    if (!lobby.open() || !client.account)
        return false;
    // Queue and old lobby are left first, so a client is never in two places; the old lobby is not
    // answered with LeaveLobby because JoinLobby follows.
    leaveQueue(client, true, out);
    leaveLobby(client, false, nowMs, out);

    LobbyMember human;
    human.userName = client.account->userName;
    human.displayName = displayNameOf(*client.account);
    human.accountId = client.account->id;
    human.endpoint = client.endpoint;
    // Seating a human may displace a bot; the displaced bot goes back to the pool.
    if (const std::optional<LobbyMember> displaced = lobby.seatHuman(human))
        bots.release(*displaced);
    client.lobby = lobbyIndex;
    fillWithBots(lobbyIndex);
    logLine(human.userName + " joined lobby " + lobby.id());

    // The newcomer gets JoinLobby, roster, ready list and full state in that order; the others get
    // only the new roster, ready list and a notice.
    out.push_back({client.endpoint, message::joinLobby(lobby.id())});
    out.push_back({client.endpoint, lobby.rosterMessage()});
    out.push_back({client.endpoint, lobby.readyMessage()});
    out.push_back({client.endpoint, lobby.fullStateMessage(nowMs)});
    for (const Endpoint& other : lobby.humanEndpoints()) {
        if (other == client.endpoint)
            continue;
        out.push_back({other, lobby.rosterMessage()});
        out.push_back({other, lobby.readyMessage()});
        out.push_back({other, message::chat(ServerChatSender, human.displayName + " joined the lobby.")});
    }
    out.push_back(
        {client.endpoint,
         message::chat(ServerChatSender, "Welcome to " + lobby.rules().name + ", " + human.displayName + "!")});
    // The countdown is re-evaluated with the newcomer among the humans.
    updateCountdown(lobbyIndex, nowMs, out);
    return true;
}

// Picks the open lobby with the most humans so queued players gather; ties go to the lowest index
// since only a strictly larger count replaces best. -1 when none is open.
int GameLogic::lobbyForQueue() const
{
    int best = -1;
    for (std::size_t i = 0; i < lobbyList.size(); ++i) {
        if (!lobbyList[i].open())
            continue;
        if (best < 0 || lobbyList[i].humanCount() > lobbyList[best].humanCount())
            best = static_cast<int>(i);
    }
    return best;
}

void GameLogic::placeQueuedClients(std::int64_t nowMs, Outbox& out)
{
    // A copy is iterated because placeInLobby calls leaveQueue, which erases from queue.
    const std::vector<Endpoint> waiting = queue;
    for (const Endpoint& endpoint : waiting) {
        auto known = clients.find(endpoint);
        // A client waits at least queuePlacementDelayMs: with 3000, a client queued at 10000 is
        // first placed by a tick at 13000 or later.
        if (known == clients.end() || !known->second.queuedSinceMs
            || nowMs - *known->second.queuedSinceMs < settings.queuePlacementDelayMs)
            continue;
        // Chosen again for each client, since every placement changes the human counts.
        const int target = lobbyForQueue();
        if (target < 0)
            return; // every lobby is full or playing: keep waiting
        placeInLobby(known->second, target, nowMs, out);
    }
}

// Fills only a lobby with humans and in its Lobby phase, up to LobbySeats members, stopping
// quietly when the pool runs dry.
void GameLogic::fillWithBots(int lobbyIndex)
{
    Lobby& lobby = lobbyList[lobbyIndex];
    if (lobby.humanCount() == 0 || lobby.phase() != wire::MatchPhase::Lobby)
        return;
    while (lobby.members().size() < LobbySeats) {
        std::optional<LobbyMember> bot = bots.take(random);
        if (!bot)
            return;
        lobby.seatBot(*bot);
    }
}

// Starts the countdown when every human is ready and none runs, cancels it when someone is not;
// outside the Lobby phase nothing changes.
void GameLogic::updateCountdown(int lobbyIndex, std::int64_t nowMs, Outbox& out)
{
    Lobby& lobby = lobbyList[lobbyIndex];
    if (lobby.phase() != wire::MatchPhase::Lobby)
        return;
    const bool shouldRun = lobby.allHumansReady();
    if (shouldRun && !lobby.countdownEndsMs) {
        lobby.countdownEndsMs = nowMs + settings.countdownMs;
        // Resetting the repeat clock here makes repeats fall on whole seconds of the countdown
        // when stateRepeatMs is a whole number of seconds.
        stateRepeatedMs[lobbyIndex] = nowMs;
        message::MatchUpdate update(lobby.id());
        update.countdownFlag(true).timer(static_cast<std::uint64_t>(settings.countdownMs));
        sendToHumans(lobby, update.bytes(), out);
        logLine("Countdown started in lobby " + lobby.id());
    } else if (!shouldRun && lobby.countdownEndsMs) {
        cancelCountdown(lobbyIndex, out);
    }
}

void GameLogic::cancelCountdown(int lobbyIndex, Outbox& out)
{
    Lobby& lobby = lobbyList[lobbyIndex];
    lobby.countdownEndsMs.reset();
    message::MatchUpdate update(lobby.id());
    update.countdownFlag(false);
    sendToHumans(lobby, update.bytes(), out);
    logLine("Countdown cancelled in lobby " + lobby.id());
}

// The countdown is cleared so tick cannot start the match twice, and the phase is Running before
// the factory builds the session.
void GameLogic::startMatch(int lobbyIndex, std::int64_t nowMs, Outbox& out)
{
    Lobby& lobby = lobbyList[lobbyIndex];
    lobby.countdownEndsMs.reset();
    lobby.setPhase(wire::MatchPhase::Running);
    matches[lobbyIndex] = matchFactory(lobby, settings);
    matches[lobbyIndex]->start(lobby, nowMs, out);
    announce(lobbyIndex, "The match has begun. Good luck!", out);
    logLine("Match started in lobby " + lobby.id());
}

// Returns the lobby to phase Lobby and clears every human's ready flag, so the next countdown
// needs everyone to ready up again; sends nothing itself.
void GameLogic::endMatch(int lobbyIndex, const char* how)
{
    Lobby& lobby = lobbyList[lobbyIndex];
    matches[lobbyIndex].reset();
    lobby.setPhase(wire::MatchPhase::Lobby);
    lobby.setAllHumansReady(false);
    logLine(std::string("Match ") + how + " in lobby " + lobby.id());
}

void GameLogic::sendLobbyState(int lobbyIndex, std::int64_t nowMs, Outbox& out)
{
    const Lobby& lobby = lobbyList[lobbyIndex];
    sendToHumans(lobby, lobby.rosterMessage(), out);
    sendToHumans(lobby, lobby.readyMessage(), out);
    sendToHumans(lobby, lobby.fullStateMessage(nowMs), out);
    followRoster(lobbyIndex, nullptr, out);
}

// Restarts the lobby's repeat clock, then sends the ready list with the match's state while a
// match runs, otherwise roster, ready list and a MatchUpdate with countdown flag, timer and phase.
void GameLogic::repeatLobbyState(int lobbyIndex, std::int64_t nowMs, Outbox& out)
{
    const Lobby& lobby = lobbyList[lobbyIndex];
    stateRepeatedMs[lobbyIndex] = nowMs;
    if (matches[lobbyIndex]) {
        // No Roster while a match runs: it would rebuild the clients' players without their teams and places.
        sendToHumans(lobby, lobby.readyMessage(), out);
        const Bytes state = matches[lobbyIndex]->currentState(lobby);
        if (!state.empty())
            sendToHumans(lobby, state, out);
        return;
    }
    sendToHumans(lobby, lobby.rosterMessage(), out);
    sendToHumans(lobby, lobby.readyMessage(), out);
    message::MatchUpdate update(lobby.id());
    update.countdownFlag(lobby.countdownEndsMs.has_value());
    if (lobby.countdownEndsMs) {
        // Repeats fall on whole seconds of the countdown (it restarts the clock), and the client counts whole seconds.
        const std::int64_t left = std::max<std::int64_t>(0, *lobby.countdownEndsMs - nowMs);
        // Rounds to the nearest whole second: 4600 ms left is sent as 5000, 4400 as 4000.
        update.timer(static_cast<std::uint64_t>((left + 500) / 1000 * 1000));
    }
    update.phase(lobby.phase());
    sendToHumans(lobby, update.bytes(), out);
}

// Sends nothing without a running match or when its afterRoster bytes are empty.
void GameLogic::followRoster(int lobbyIndex, const Endpoint* to, Outbox& out)
{
    if (!matches[lobbyIndex])
        return;
    const Bytes followUp = matches[lobbyIndex]->afterRoster(lobbyList[lobbyIndex]);
    if (followUp.empty())
        return;
    if (to)
        out.push_back({*to, followUp});
    else
        sendToHumans(lobbyList[lobbyIndex], followUp, out);
}

void GameLogic::announce(int lobbyIndex, const std::string& text, Outbox& out)
{
    sendToHumans(lobbyList[lobbyIndex], message::chat(ServerChatSender, text), out);
}

// Runs only in the Lobby phase with at least one human and one bot, and not when the mean interval
// is 0 or less.
void GameLogic::botChat(int lobbyIndex, std::int64_t elapsedMs, Outbox& out)
{
    const Lobby& lobby = lobbyList[lobbyIndex];
    if (lobby.phase() != wire::MatchPhase::Lobby || lobby.humanCount() == 0 || lobby.botCount() == 0
        || settings.botChatMeanIntervalMs <= 0)
        return;
    // Chance per tick is elapsed over mean: a 100 ms tick with a mean of 20000 ms gives 0.005,
    // about one line per 20 s on average.
    const double chance = static_cast<double>(elapsedMs) / static_cast<double>(settings.botChatMeanIntervalMs);
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random) >= chance)
        return;
    std::vector<const LobbyMember*> seatedBots;
    for (const LobbyMember& member : lobby.members())
        if (member.bot)
            seatedBots.push_back(&member);
    const LobbyMember& speaker =
        *seatedBots[std::uniform_int_distribution<std::size_t>(0, seatedBots.size() - 1)(random)];
    sendToHumans(lobby, message::chat(speaker.userName, botChatLine(random)), out);
}

// Silent clients are forgotten before queue placement so they cannot be placed, then each lobby
// handles countdown or match, bot chat and its state repeat.
void GameLogic::tick(std::int64_t nowMs, Outbox& out)
{
    std::vector<Endpoint> silent;
    for (auto& [endpoint, client] : clients) {
        // Silent clients are only collected here, since forget erases from clients while this loop
        // walks it.
        if (nowMs - client.lastHeardMs > settings.silenceTimeoutMs) {
            silent.push_back(endpoint);
        } else if (nowMs - client.lastPingMs >= settings.pingIntervalMs) {
            out.push_back({endpoint, message::ping()});
            client.lastPingMs = nowMs;
        }
    }
    for (const Endpoint& endpoint : silent)
        forget(endpoint, nowMs, out, "silent for too long");

    placeQueuedClients(nowMs, out);

    // The first tick, or a clock that went backwards, gives 0 elapsed, so no bot chat on it.
    const std::int64_t elapsedMs = lastTickMs ? std::max<std::int64_t>(0, nowMs - *lastTickMs) : 0;
    lastTickMs = nowMs;
    for (std::size_t i = 0; i < lobbyList.size(); ++i) {
        const int index = static_cast<int>(i);
        Lobby& lobby = lobbyList[i];
        // A finished countdown starts the match; the new session is first ticked on the next tick.
        if (lobby.countdownEndsMs && nowMs >= *lobby.countdownEndsMs) {
            startMatch(index, nowMs, out);
        } else if (matches[i] && matches[i]->tick(lobby, nowMs, out)) {
            // After the match: back to phase Lobby, empty seats refilled, the whole lobby state
            // sent, then the notice.
            endMatch(index, "ended");
            fillWithBots(index);
            sendLobbyState(index, nowMs, out);
            announce(index, "The match is over. Ready up for the next one!", out);
        }
        botChat(index, elapsedMs, out);
        if (settings.stateRepeatMs > 0 && lobby.humanCount() > 0
            && nowMs - stateRepeatedMs[i] >= settings.stateRepeatMs)
            repeatLobbyState(index, nowMs, out);
    }
}

} // namespace rz::server
