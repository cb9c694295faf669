/*
 * Runs one lobby's match as a fixed-tick simulation and turns what happens in it into datagrams
 * for the lobby's humans. Construction copies the lobby's members into a SimWorld from setUpMatch.
 * start stamps the time origin and sends the opening state; tick then converts wall-clock time
 * into whole simulation steps. step moves through the stages awaiting ready, running, results and
 * over, and tick reports true once over. Finishing a round saves statistics through MatchRecords.
 * A per-lobby history, shared through the factory, counts matches for seeding and holds the
 * sequence stamped on player states.
 */
#include "server/match_session.hpp"

#include "resources/log.hpp"
#include "server/game_chat.hpp"
#include "server/match_setup.hpp"
#include "server/match_messages.hpp"

#include <algorithm>

namespace rz::server {

using namespace rules;

namespace {

std::uint32_t effectMs(int ticks)
{
    // Negative ticks count as zero; the product is taken before dividing so sub-second remainders
    // are not lost early.
    return static_cast<std::uint32_t>(std::max(0, ticks)) * 1000u / TicksPerSecond;
}

} // namespace

SimulatedMatch::SimulatedMatch(const Lobby& lobby, const GameSettings& settings, MatchRecords& records,
                               LobbyMatchHistory& history)
    : settings(settings)
    , records(records)
    , history(history)
{
    std::vector<MatchEntrant> entrants;
    for (const LobbyMember& member : lobby.members())
        entrants.push_back({member.userName, member.accountId, member.bot});
    simulation = setUpMatch(lobby.rules(), ticksOfMs(matchLengthMs(lobby, settings)),
                            matchSeed(settings.seed, lobby.id(), history.matchesPlayed++), entrants);
    // One memory per simulated player, indexed like players, lets steerBot keep state between
    // ticks.
    botMemory.resize(simulation->players.size());
}

std::vector<TeamAssignment> SimulatedMatch::teams() const
{
    std::vector<TeamAssignment> assignments;
    for (const SimPlayer& player : simulation->players)
        if (player.present)
            assignments.push_back({player.name, player.team});
    return assignments;
}

std::vector<bool> SimulatedMatch::slotFlags() const
{
    const auto& slots = simulation->gemSlots();
    return std::vector<bool>(slots.begin(), slots.end());
}

void SimulatedMatch::start(Lobby& lobby, std::int64_t nowMs, Outbox& out)
{
    originMs = nowMs;
    // Humans must ready again before the round runs; the awaiting stage waits for that or for
    // roundReadyWaitMs.
    lobby.setAllHumansReady(false);
    sendToHumans(lobby, message::roundReset(lobby.id()), out);
    sendToHumans(lobby, lobby.readyMessage(), out);
    message::MatchUpdate update(lobby.id());
    update.countdownFlag(false).gemSlots({}).teams(teams()).phase(wire::MatchPhase::Running);
    sendToHumans(lobby, update.bytes(), out);
    sendPlayerStates(lobby, out);
}

bool SimulatedMatch::tick(Lobby& lobby, std::int64_t nowMs, Outbox& out)
{
    // Ticks owed since the origin: elapsed milliseconds times TicksPerSecond over 1000, rounded
    // down.
    std::int64_t due = (nowMs - originMs) * TicksPerSecond / 1000;
    // After a stall, only the last MaxCatchUpTicks owed ticks are run; the rest count as done.
    if (due - ticksDone > MaxCatchUpTicks) {
        // A long stall: move the origin instead of racing through the backlog.
        ticksDone = due - MaxCatchUpTicks;
    }
    // Stops as soon as the match is over, so no step follows closeMatch even with ticks still
    // owed.
    while (ticksDone < due && currentStage != Stage::Over) {
        ++ticksDone;
        step(lobby, out);
    }
    return currentStage == Stage::Over;
}

void SimulatedMatch::step(Lobby& lobby, Outbox& out)
{
    ++stageTicks;
    switch (currentStage) {
    case Stage::AwaitingReady:
        // Whichever comes first, all humans ready or the wait cap, starts the round; states still
        // go out every tick so clients see everyone meanwhile.
        if (lobby.allHumansReady() || stageTicks >= ticksOfMs(settings.roundReadyWaitMs))
            startRound(lobby, out);
        sendPlayerStates(lobby, out);
        break;
    case Stage::Running: {
        SimWorld& world = *simulation;
        for (std::size_t i = 0; i < world.players.size(); ++i) {
            SimPlayer& player = world.players[i];
            if (player.bot) {
                steerBot(world, static_cast<int>(i), botMemory[i]);
            } else {
                const LobbyMember* member = lobby.findMember(player.name);
                // A human steers only while seated and ready; one whose name is no longer in the
                // lobby loses control.
                player.controllable = member && member->ready;
            }
        }
        std::vector<SimEvent> events;
        world.step(events);
        sendEvents(lobby, events, out);
        // The remaining time is resent every TimerResendMs of simulated time while no outcome
        // exists; once decided, finishRound sends its own timer.
        if (world.elapsedTicks() % ticksOfMs(TimerResendMs) == 0 && !world.outcome()) {
            message::MatchUpdate update(lobby.id());
            update.timer(
                static_cast<std::uint64_t>(std::max<std::int64_t>(0, world.ticksLeft()) * 1000 / TicksPerSecond));
            sendToHumans(lobby, update.bytes(), out);
        }
        sendPlayerStates(lobby, out);
        // Checked after the states go out, so the final positions precede the results update.
        if (world.outcome())
            finishRound(lobby, out);
        break;
    }
    case Stage::Results:
        if (stageTicks >= ticksOfMs(settings.resultsMs))
            closeMatch(lobby, out);
        break;
    case Stage::Over: break;
    }
}

void SimulatedMatch::startRound(Lobby& lobby, Outbox& out)
{
    currentStage = Stage::Running;
    stageTicks = 0;
    message::MatchUpdate update(lobby.id());
    update.timer(static_cast<std::uint64_t>(simulation->ticksLeft() * 1000 / TicksPerSecond)).countdownFlag(false);
    sendToHumans(lobby, update.bytes(), out);
    logLine("Round started in lobby " + lobby.id());
}

void SimulatedMatch::finishRound(Lobby& lobby, Outbox& out)
{
    // Only reached after outcome() was checked non-empty, by step and by onLeave.
    const wire::Winner winner = *simulation->outcome();
    currentStage = Stage::Results;
    stageTicks = 0;
    message::MatchUpdate update(lobby.id());
    // The timer now counts down the results screen, not the round.
    update.winner(winner).timer(static_cast<std::uint64_t>(settings.resultsMs)).phase(wire::MatchPhase::Results);
    sendToHumans(lobby, update.bytes(), out);
    const std::string verdict = winner == wire::WinnerFireball ? "The Fireball wins!" : "The Gearlets win!";
    sendToHumans(lobby, message::chat(ServerChatSender, verdict), out);
    logLine("Match over in lobby " + lobby.id() + ": " + verdict);
    recordStatistics(lobby, winner, out);
}

void SimulatedMatch::recordStatistics(const Lobby& lobby, wire::Winner winner, Outbox& out)
{
    std::vector<StatisticsDelta> deltas;
    for (const SimPlayer& player : simulation->players) {
        // Absent players and those without an account (negative id) get no delta.
        if (!player.present || player.accountId < 0)
            continue;
        StatisticsDelta delta;
        delta.accountId = player.accountId;
        Statistics& add = delta.add;
        if (player.fireball()) {
            add.fireballGames = 1;
            add.fireballWins = winner == wire::WinnerFireball ? 1 : 0;
        } else {
            add.gearletGames = 1;
            add.gearletWins = winner == wire::WinnerGearlets ? 1 : 0;
        }
        add.kills = player.tally.kills;
        add.gemsCollected = player.tally.gems;
        add.powerupsCollected = player.tally.powerups;
        add.deaths = player.tally.deaths;
        deltas.push_back(delta);
    }
    // A failed save is only logged; the humans are still sent statistics, read back from the
    // records afterwards.
    if (!records.applyMatchStatistics(deltas))
        logLine("Statistics of the match in lobby " + lobby.id() + " could not be saved");
    // Each human's totals are read back from the records, so they show what was stored, with or
    // without this match.
    for (const LobbyMember& member : lobby.members())
        if (!member.bot)
            out.push_back(
                {member.endpoint, message::playerStats(member.accountId, records.statistics(member.accountId))});
}

void SimulatedMatch::closeMatch(Lobby& lobby, Outbox& out)
{
    currentStage = Stage::Over;
    lobby.setAllHumansReady(false);
    std::vector<TeamAssignment> unassigned;
    for (const LobbyMember& member : lobby.members())
        unassigned.push_back({member.userName, wire::TeamUnassigned});
    sendToHumans(lobby, message::roundReset(lobby.id()), out);
    message::MatchUpdate update(lobby.id());
    update.gemSlots({}).teams(unassigned).countdownFlag(false).phase(wire::MatchPhase::Lobby);
    sendToHumans(lobby, update.bytes(), out);
    // Every client then shows the same ready flags: humans not ready, bots ready.
    sendToHumans(lobby, lobby.readyMessage(), out);
}

void SimulatedMatch::onMove(Lobby&, const LobbyMember& member, std::int8_t x, std::int8_t y)
{
    const int index = simulation->findPlayer(member.userName);
    // A name not in the simulation is ignored.
    if (index < 0)
        return;
    SimPlayer& player = simulation->players[static_cast<std::size_t>(index)];
    // The wire allows -128 for an int8, so input is clamped to the symmetric -100..100 range.
    player.inputX = static_cast<std::int8_t>(std::clamp<int>(x, -100, 100));
    player.inputY = static_cast<std::int8_t>(std::clamp<int>(y, -100, 100));
}

void SimulatedMatch::onLeave(Lobby& lobby, const LobbyMember& member, std::int64_t, Outbox& out)
{
    // A departure can decide the round, so the outcome is rechecked; only while running, since
    // results already has a winner.
    simulation->removePlayer(member.userName);
    if (currentStage == Stage::Running && simulation->outcome())
        finishRound(lobby, out);
}

Bytes SimulatedMatch::afterRoster(const Lobby& lobby) const
{
    // Once over, nothing is added after the roster.
    if (currentStage == Stage::Over)
        return {};
    message::MatchUpdate update(lobby.id());
    update.teams(teams()).gemSlots(slotFlags());
    return update.bytes();
}

Bytes SimulatedMatch::currentState(const Lobby& lobby) const
{
    if (currentStage == Stage::Over)
        return {};
    message::MatchUpdate update(lobby.id());
    update.teams(teams()).gemSlots(slotFlags()).countdownFlag(false);
    // Results repeats the winner so a client that missed finishRound's update still learns it.
    if (currentStage == Stage::Results)
        update.winner(*simulation->outcome());
    update.phase(currentStage == Stage::Results ? wire::MatchPhase::Results : wire::MatchPhase::Running);
    return update.bytes();
}

void SimulatedMatch::sendEvents(const Lobby& lobby, const std::vector<SimEvent>& events, Outbox& out)
{
    const std::string& id = lobby.id();
    const auto nameOf = [this](int index) -> const std::string& {
        return simulation->players[static_cast<std::size_t>(index)].name;
    };
    for (const SimEvent& event : events) {
        switch (event.kind) {
        case SimEvent::Kind::ItemCreated:
            sendToHumans(lobby, message::itemCreated(id, event.itemId, event.type, event.a), out);
            break;
        case SimEvent::Kind::ItemCollected: sendToHumans(lobby, message::itemCollected(id, event.itemId), out); break;
        case SimEvent::Kind::PlayerEvent:
            sendToHumans(
                lobby, message::playerEvent(id, event.itemId, event.type, nameOf(event.player), event.a, event.b), out);
            break;
        case SimEvent::Kind::Hit:
            sendToHumans(lobby, message::pointEvent(id, wire::EventHit, nameOf(event.player), event.a), out);
            // A hit sends two point events at the same spot: the hit and its sparks.
            sendToHumans(lobby, message::pointEvent(id, wire::EventSparks, nameOf(event.player), event.a), out);
            break;
        case SimEvent::Kind::SlotFilled: {
            message::MatchUpdate update(id);
            // The whole slot list is resent rather than the one slot filled.
            update.gemSlots(slotFlags());
            sendToHumans(lobby, update.bytes(), out);
            break;
        }
        }
    }
}

void SimulatedMatch::sendPlayerStates(const Lobby& lobby, Outbox& out)
{
    // With no humans nobody would receive states, and the sequence is left unchanged.
    if (lobby.humanCount() == 0)
        return;
    // One sequence covers every player's state of this tick, taken from the lobby's history so it
    // keeps rising across matches in that lobby.
    const std::uint64_t sequence = ++history.lastSequence;
    for (const SimPlayer& player : simulation->players) {
        if (!player.present)
            continue;
        wire::PlayerMoveState state;
        state.sequence = sequence;
        state.x = message::hundredths32(player.position.x);
        state.y = message::hundredths32(player.position.y);
        state.radius = static_cast<std::uint8_t>(player.radius);
        state.lives = static_cast<std::uint8_t>(std::clamp(player.lives, 0, 255));
        const SimEffects& effects = player.effects;
        state.effects = {
            {wire::EffectFlagZero, effects.strongInvulnerable ? effectMs(effects.invulnerable) : 0u},
            {wire::EffectInvulnerable, effectMs(effects.invulnerable)},
            {wire::EffectBoost, effectMs(effects.boost)},
            {wire::EffectCloak, effectMs(effects.cloak)},
            {wire::EffectShield, effectMs(effects.shield)},
        };
        state.docked = player.docked;
        // Percent of the way to DockTicks, capped at 100: half of DockTicks gives 50.
        state.dockProgress = static_cast<std::uint8_t>(std::min(100, player.dockTicks * 100 / DockTicks));
        sendToHumans(lobby, message::playerMove(lobby.id(), player.name, state), out);
    }
}

MatchFactory simulatedMatchFactory(MatchRecords& records)
{
    // The histories sit behind a shared_ptr captured by value, so they outlive each match and
    // persist per lobby id; records is captured by reference and must outlive every match the
    // factory makes.
    auto histories = std::make_shared<MatchHistoryBook>();
    return [&records, histories](const Lobby& lobby, const GameSettings& settings) -> std::unique_ptr<MatchSession> {
        // operator[] creates an empty history the first time a lobby id is seen.
        return std::make_unique<SimulatedMatch>(lobby, settings, records, (*histories)[lobby.id()]);
    };
}

} // namespace rz::server
