/*
 * Decodes PlayerMove and MatchEvent datagrams into flat view structs using the wire read
 * functions. Each reader returns nothing when the opcode differs or when the reader reports a
 * failure after all reads.
 */
#include "tests/support/match_views.hpp"

namespace rz::test {

std::optional<PlayerMoveView> readPlayerMove(const Bytes& datagram)
{
    if (opcodeOf(datagram) != wire::PlayerMove)
        return std::nullopt;
    wire::Reader reader(datagram);
    // Skips the opcode, which opcodeOf has already checked.
    reader.u32();
    PlayerMoveView view;
    const wire::PlayerMoveHeader header = wire::readPlayerMoveHeader(reader);
    view.lobbyId = header.lobbyId;
    view.name = header.name;
    view.state = wire::readPlayerMoveState(reader);
    // ok() is checked once after every read, so a short datagram is rejected however far reading
    // got.
    if (!reader.ok())
        return std::nullopt;
    // A later entry with the same key overwrites an earlier one in the map.
    for (const wire::EffectEntry& entry : view.state.effects)
        view.effects[entry.key] = entry.value;
    return view;
}

std::optional<MatchEventView> readMatchEvent(const Bytes& datagram)
{
    if (opcodeOf(datagram) != wire::MatchEvent)
        return std::nullopt;
    wire::Reader reader(datagram);
    reader.u32();
    MatchEventView view;
    const wire::MatchEventHeader header = wire::readMatchEventHeader(reader);
    view.lobbyId = header.lobbyId;
    view.kind = header.kind;
    // Hit and sparks carry a name and a point.
    if (view.kind == wire::EventHit || view.kind == wire::EventSparks) {
        const wire::MatchEventPoint point = wire::readMatchEventPoint(reader);
        view.name = point.name;
        view.x = point.x;
        view.y = point.y;
    } else if (view.kind == wire::EventItem) {
        view.itemEvent = reader.u32();
        if (view.itemEvent == wire::ItemCreated) {
            const wire::ItemCreatedBody item = wire::readItemCreated(reader);
            view.id = item.id;
            view.typeOrCode = item.type;
            view.x = item.x;
            view.y = item.y;
        } else if (view.itemEvent == wire::ItemPlayerEvent) {
            const wire::PlayerEventBody event = wire::readPlayerEvent(reader);
            view.id = event.itemId;
            view.typeOrCode = event.code;
            view.name = event.name;
            view.x = event.ax;
            view.y = event.ay;
            view.bx = event.bx;
            view.by = event.by;
        } else {
            // Any other item event, collected for one, carries only the item id.
            view.id = reader.u16();
        }
    }
    if (!reader.ok())
        return std::nullopt;
    return view;
}

} // namespace rz::test
