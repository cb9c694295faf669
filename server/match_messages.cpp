/*
 * Builds the match's datagrams. Each match event begins with the MatchEvent header, the lobby id
 * and an event kind, followed by a body written by the shared wire writers. Item events add a
 * sub-kind before their body, while player moves are a separate message type. Positions pass
 * through saturating conversions from world units to the client's fixed-width fields.
 */
#include "server/match_messages.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rz::server::message {

namespace {

template <typename Field>
Field saturated(double value)
{
    // The bounds are taken as doubles so clamping happens before the cast; converting an
    // out-of-range double to an integer is undefined behaviour.
    const double low = std::numeric_limits<Field>::min();
    const double high = std::numeric_limits<Field>::max();
    // Rounds to nearest before clamping: wholeUnits(-12.6) gives -13, and hundredths16(400.5)
    // gives 40050, which saturates to 32767.
    return static_cast<Field>(std::clamp(std::round(value), low, high));
}

wire::Writer matchEvent(const std::string& lobbyId, wire::MatchEventKind kind)
{
    wire::Writer writer = wire::message(wire::MatchEvent);
    writer.string(lobbyId).u32(kind);
    return writer;
}

} // namespace

std::int16_t wholeUnits(double value)
{
    return saturated<std::int16_t>(value);
}
std::int16_t hundredths16(double value)
{
    return saturated<std::int16_t>(value * 100.0);
}
std::int32_t hundredths32(double value)
{
    return saturated<std::int32_t>(value * 100.0);
}

Bytes roundReset(const std::string& lobbyId)
{
    return matchEvent(lobbyId, wire::EventRoundReset).bytes();
}

Bytes pointEvent(const std::string& lobbyId, wire::MatchEventKind kind, const std::string& name, SimVec at)
{
    wire::Writer writer = matchEvent(lobbyId, kind);
    wire::writeMatchEventPoint(writer, {name, wholeUnits(at.x), wholeUnits(at.y)});
    return writer.bytes();
}

Bytes itemCreated(const std::string& lobbyId, std::uint16_t id, std::uint16_t type, SimVec at)
{
    wire::Writer writer = matchEvent(lobbyId, wire::EventItem);
    // Item events carry a second kind after the event kind: created, collected or player event.
    writer.u32(wire::ItemCreated);
    wire::writeItemCreated(writer, {id, type, wholeUnits(at.x), wholeUnits(at.y)});
    return writer.bytes();
}

Bytes itemCollected(const std::string& lobbyId, std::uint16_t id)
{
    wire::Writer writer = matchEvent(lobbyId, wire::EventItem);
    writer.u32(wire::ItemCollected);
    wire::writeItemCollected(writer, {id});
    return writer.bytes();
}

Bytes playerEvent(const std::string& lobbyId, std::uint16_t id, std::uint16_t code, const std::string& name, SimVec a,
                  SimVec b)
{
    wire::Writer writer = matchEvent(lobbyId, wire::EventItem);
    writer.u32(wire::ItemPlayerEvent);
    wire::writePlayerEvent(
        writer, {id, code, name, hundredths16(a.x), hundredths16(a.y), hundredths16(b.x), hundredths16(b.y)});
    return writer.bytes();
}

Bytes playerMove(const std::string& lobbyId, const std::string& name, const wire::PlayerMoveState& state)
{
    // Player moves are their own message type rather than a match event, so they skip the
    // matchEvent header.
    wire::Writer writer = wire::message(wire::PlayerMove);
    wire::writePlayerMove(writer, {lobbyId, name}, state);
    return writer.bytes();
}

} // namespace rz::server::message
