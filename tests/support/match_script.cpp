/*
 * Builds whole server datagrams for scripted matches: each begins with the opcode wire::message
 * writes, then the lobby id and a body laid out by wire write functions or direct Writer calls.
 * MatchUpdate is a builder whose setters each append a key and its value to one Writer and return
 * *this, so calls chain and the datagram's key order is the call order. Its conversion to const
 * wire::Writer& lets it be sent like the free functions' results. The DemoAndBrimble helpers
 * combine these pieces into a ready two-player Classic match.
 */
#include "tests/support/match_script.hpp"

#include <cmath>

namespace rz::test::script {

wire::Writer joinLobby(const std::string& lobbyId)
{
    wire::Writer writer = wire::message(wire::JoinLobby);
    writer.string(lobbyId);
    return writer;
}

wire::Writer roster(const std::string& lobbyId, const std::vector<wire::RosterEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Roster);
    wire::writeRoster(writer, {lobbyId, entries});
    return writer;
}

wire::Writer readyList(const std::string& lobbyId, const std::vector<wire::ReadyEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Ready);
    wire::writeReady(writer, {lobbyId, entries});
    return writer;
}

MatchUpdate::MatchUpdate(const std::string& lobbyId)
    : writer(wire::message(wire::MatchUpdate))
{
    writer.string(lobbyId);
}

MatchUpdate& MatchUpdate::grid(std::uint8_t width, std::uint8_t height, const std::vector<std::uint8_t>& cells)
{
    // No cell count is written, so the number of cell bytes comes only from cells.size();
    // classicMatchOfDemoAndBrimble passes 16 x 16 = 256.
    writer.i32(wire::KeyGrid).u8(width).u8(height);
    for (std::uint8_t cell : cells)
        writer.u8(cell);
    writer.u8(0); // no spawn points
    return *this;
}

MatchUpdate& MatchUpdate::timer(std::uint64_t milliseconds)
{
    writer.i32(wire::KeyTimer).u64(milliseconds);
    return *this;
}

MatchUpdate& MatchUpdate::phase(wire::MatchPhase value)
{
    writer.i32(wire::KeyPhase).u32(static_cast<std::uint32_t>(value));
    return *this;
}

MatchUpdate& MatchUpdate::teams(const std::vector<std::pair<std::string, std::int32_t>>& pairs)
{
    // The pair count is sent as one byte, the size modulo 256.
    writer.i32(wire::KeyTeams).u8(static_cast<std::uint8_t>(pairs.size()));
    for (const auto& [name, team] : pairs)
        writer.string(name).i32(team);
    return *this;
}

MatchUpdate& MatchUpdate::winner(std::uint32_t value)
{
    writer.i32(wire::KeyWinner).u32(value);
    return *this;
}

MatchUpdate& MatchUpdate::gameMode(std::uint32_t value)
{
    writer.i32(wire::KeyGameMode).u32(value);
    return *this;
}

MatchUpdate& MatchUpdate::gemSlots(const std::vector<bool>& slots)
{
    writer.i32(wire::KeyGemSlots);
    // Always exactly ten booleans: slots past the tenth are ignored and missing ones go as false,
    // so {true} gives one true and nine false.
    for (std::size_t i = 0; i < 10; ++i)
        writer.boolean(i < slots.size() && slots[i]);
    return *this;
}

MatchUpdate& MatchUpdate::teamBases(const std::map<std::uint8_t, std::pair<std::int16_t, std::int16_t>>& bases)
{
    writer.i32(wire::KeyTeamBases).u8(static_cast<std::uint8_t>(bases.size()));
    // std::map iterates by team number, so bases go out in ascending team order whatever order the
    // initialiser used.
    for (const auto& [team, at] : bases)
        writer.u8(team).i16(at.first).i16(at.second);
    return *this;
}

MatchUpdate& MatchUpdate::flamePoints(const std::vector<std::pair<std::int16_t, std::int16_t>>& points)
{
    writer.i32(wire::KeyFlamePoints).u8(static_cast<std::uint8_t>(points.size()));
    // Each point goes with its vector index as a one-byte id: 0, 1, 2 and so on.
    for (std::size_t i = 0; i < points.size(); ++i)
        writer.u8(static_cast<std::uint8_t>(i)).i16(points[i].first).i16(points[i].second);
    return *this;
}

wire::Writer playerState(const std::string& lobbyId, const PlayerState& state)
{
    wire::Writer writer = wire::message(wire::PlayerMove);
    wire::PlayerMoveState body;
    body.sequence = state.sequence;
    // Positions go in rounded hundredths: -60.0 becomes -6000 and 1.234 becomes 123.
    body.x = static_cast<std::int32_t>(std::lround(state.x * 100.0f));
    body.y = static_cast<std::int32_t>(std::lround(state.y * 100.0f));
    body.radius = state.radius;
    body.lives = state.lives;
    for (const auto& [key, value] : state.effects)
        body.effects.push_back({key, value});
    body.docked = state.docked;
    body.dockProgress = state.dockProgress;
    wire::writePlayerMove(writer, {lobbyId, state.name}, body);
    return writer;
}

wire::Writer itemCreated(const std::string& lobbyId, std::uint16_t id, std::uint16_t type, std::int16_t x,
                         std::int16_t y)
{
    wire::Writer writer = wire::message(wire::MatchEvent);
    // Item events carry a second u32, the item event, after the kind; roundReset and hit carry the
    // kind alone.
    writer.string(lobbyId).u32(wire::EventItem).u32(wire::ItemCreated);
    wire::writeItemCreated(writer, {id, type, x, y});
    return writer;
}

wire::Writer itemCollected(const std::string& lobbyId, std::uint16_t id)
{
    wire::Writer writer = wire::message(wire::MatchEvent);
    writer.string(lobbyId).u32(wire::EventItem).u32(wire::ItemCollected);
    wire::writeItemCollected(writer, {id});
    return writer;
}

wire::Writer roundReset(const std::string& lobbyId)
{
    wire::Writer writer = wire::message(wire::MatchEvent);
    writer.string(lobbyId).u32(wire::EventRoundReset);
    return writer;
}

wire::Writer hit(const std::string& lobbyId, const std::string& name, std::int16_t x, std::int16_t y)
{
    wire::Writer writer = wire::message(wire::MatchEvent);
    writer.string(lobbyId).u32(wire::EventHit).string(name).i16(x).i16(y);
    return writer;
}

MatchUpdate classicMatchOfDemoAndBrimble(const std::string& lobbyId)
{
    const std::vector<std::uint8_t> cells(16 * 16, 0);
    MatchUpdate update(lobbyId);
    // Keys are added in this order, so the datagram holds game mode first and phase last.
    update.gameMode(wire::GameModeClassic)
        .grid(16, 16, cells)
        .teamBases({{0, {0, 0}}, {1, {-100, -100}}})
        .teams({{"demo", 1}, {"brimble", 0}})
        .timer(183'000)
        .phase(wire::MatchPhase::Running);
    return update;
}

wire::Writer rosterOfDemoAndBrimble(const std::string& lobbyId)
{
    return roster(lobbyId, {{"demo", 1, true}, {"brimble", 200, true}});
}

std::array<wire::Writer, 2> statesOfDemoAndBrimble(const std::string& lobbyId, std::uint64_t sequence)
{
    // Both states share the sequence; positions go as -6000 and 6000 hundredths, radii 8 and 10,
    // three lives, no effects.
    return {playerState(lobbyId, {"demo", sequence, -60.0f, -60.0f, 8, 3, {}}),
            playerState(lobbyId, {"brimble", sequence, 60.0f, 60.0f, 10, 3, {}})};
}

} // namespace rz::test::script
