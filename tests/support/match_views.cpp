#include "tests/support/match_views.hpp"

namespace rz::test {

std::optional<PlayerMoveView> readPlayerMove(const Bytes& datagram)
{
    if (opcodeOf(datagram) != wire::PlayerMove)
        return std::nullopt;
    wire::Reader reader(datagram);
    reader.u32();
    PlayerMoveView view;
    const wire::PlayerMoveHeader header = wire::readPlayerMoveHeader(reader);
    view.lobbyId = header.lobbyId;
    view.name = header.name;
    view.state = wire::readPlayerMoveState(reader);
    if (!reader.ok())
        return std::nullopt;
    for (const wire::EffectEntry& entry : view.state.effects)
        view.effects[entry.key] = entry.value;
    return view;
}

std::optional<MatchEventView> readMatchEvent(const Bytes& datagram)
{
    if (opcodeOf(datagram) != wire::MatchEvent)
        return std::nullopt;
    wire::Reader r(datagram);
    r.u32();
    MatchEventView view;
    view.lobbyId = r.string();
    view.kind = r.u32();
    if (view.kind == 2 || view.kind == 4) {
        view.name = r.string();
        view.x = r.i16();
        view.y = r.i16();
    } else if (view.kind == 3) {
        view.itemEvent = r.u32();
        view.id = r.u16();
        if (view.itemEvent == 0) {
            view.typeOrCode = r.u16();
            view.x = r.i16();
            view.y = r.i16();
        } else if (view.itemEvent == 2) {
            view.typeOrCode = r.u16();
            view.name = r.string();
            view.x = r.i16();
            view.y = r.i16();
            view.bx = r.i16();
            view.by = r.i16();
        }
    }
    if (!r.ok())
        return std::nullopt;
    return view;
}

} // namespace rz::test
