/*
 * Decodes datagrams into plain structs for test assertions. Each reader first compares the leading
 * 32-bit opcode, then parses the body with wire::Reader. It returns nothing when the opcode
 * differs or the reader is no longer ok() at the end. readMatchUpdate differs: it walks key-tagged
 * fields and returns the partial view, marking it incomplete rather than failing.
 */
#include "tests/support/server_messages.hpp"

#include <algorithm>

namespace rz::test {

namespace {

// A reader positioned after the opcode, when the datagram carries `opcode`.
std::optional<wire::Reader> bodyOf(const Bytes& datagram, std::uint32_t opcode)
{
    if (opcodeOf(datagram) != opcode)
        return std::nullopt;
    wire::Reader reader(datagram);
    // Skips the opcode that opcodeOf has already matched.
    reader.u32();
    return reader;
}

} // namespace

std::uint32_t opcodeOf(const Bytes& datagram)
{
    // Shorter than an opcode: 0xFFFFFFFF is returned, which the readers then compare against their
    // own opcodes.
    if (datagram.size() < 4)
        return 0xFFFFFFFFu;
    wire::Reader reader(datagram);
    return reader.u32();
}

bool MatchUpdateView::has(std::int32_t key) const
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::optional<std::vector<wire::LobbyEntry>> readLobbyList(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::LobbyList);
    if (!reader)
        return std::nullopt;
    auto entries = wire::readLobbyList(*reader);
    // Checked after the whole list, so a short read anywhere discards every entry.
    if (!reader->ok())
        return std::nullopt;
    return entries;
}

std::optional<std::string> readJoinLobby(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::JoinLobby);
    if (!reader)
        return std::nullopt;
    std::string id = reader->string();
    if (!reader->ok())
        return std::nullopt;
    return id;
}

std::optional<wire::RosterBody> readRoster(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::Roster);
    if (!reader)
        return std::nullopt;
    auto roster = wire::readRoster(*reader);
    if (!reader->ok())
        return std::nullopt;
    return roster;
}

std::optional<wire::ReadyBody> readReadyList(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::Ready);
    if (!reader)
        return std::nullopt;
    auto list = wire::readReady(*reader);
    if (!reader->ok())
        return std::nullopt;
    return list;
}

std::optional<wire::ChatLine> readChat(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::Chat);
    if (!reader)
        return std::nullopt;
    auto line = wire::readChat(*reader);
    if (!reader->ok())
        return std::nullopt;
    return line;
}

std::optional<StatsView> readPlayerStats(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::PlayerStats);
    if (!reader)
        return std::nullopt;
    StatsView stats;
    stats.accountId = reader->u64();
    // After the account id the body holds eight 32-bit counters, read in order.
    for (int i = 0; i < 8; ++i)
        stats.counters.push_back(reader->i32());
    if (!reader->ok())
        return std::nullopt;
    return stats;
}

std::optional<std::int32_t> readPong(const Bytes& datagram)
{
    auto reader = bodyOf(datagram, wire::Pong);
    if (!reader)
        return std::nullopt;
    const std::int32_t value = reader->i32();
    if (!reader->ok())
        return std::nullopt;
    return value;
}

std::optional<MatchUpdateView> readMatchUpdate(const Bytes& datagram)
{
    auto found = bodyOf(datagram, wire::MatchUpdate);
    if (!found)
        return std::nullopt;
    wire::Reader& r = *found;
    MatchUpdateView view;
    view.lobbyId = r.string();
    if (!r.ok())
        return std::nullopt;
    // Reads key-tagged fields until the data runs out. Each key goes into keys before its value is
    // read, unknown keys included.
    while (r.hasMore()) {
        const std::int32_t key = r.i32();
        view.keys.push_back(key);
        switch (key) {
        case wire::KeyGrid: {
            view.gridWidth = r.u8();
            view.gridHeight = r.u8();
            // The grid holds width × height cell bytes: a 4 by 3 grid reads 12.
            for (int i = 0; i < view.gridWidth * view.gridHeight; ++i)
                view.cells.push_back(r.u8());
            const std::uint8_t spawns = r.u8();
            for (int i = 0; i < spawns; ++i)
                view.spawnPoints.push_back({r.i16(), r.i16()});
            break;
        }
        case wire::KeyCountdownFlag: view.countdownFlag = r.boolean(); break;
        case wire::KeyTimer: view.timerMs = r.u64(); break;
        case wire::KeyPhase: view.phase = static_cast<wire::MatchPhase>(r.u32()); break;
        case wire::KeyTeams: {
            const std::uint8_t count = r.u8();
            for (int i = 0; i < count; ++i) {
                std::string name = r.string();
                // The name is read into its own variable first, because function arguments have no
                // fixed evaluation order and the i32 must come after the string.
                view.teams.emplace_back(std::move(name), r.i32());
            }
            break;
        }
        case wire::KeyWinner: view.winner = r.u32(); break;
        case wire::KeyGameMode: view.gameMode = r.u32(); break;
        case wire::KeyGemSlots:
            // Cleared first, so a repeated key replaces the slots with GemSlotCount new ones
            // instead of appending.
            view.gemSlots.clear();
            for (std::size_t i = 0; i < wire::GemSlotCount; ++i)
                view.gemSlots.push_back(r.boolean());
            break;
        case wire::KeyQueueType: view.queueType = r.u32(); break;
        case wire::KeyPowerups: {
            const std::uint16_t count = r.u16();
            for (int i = 0; i < count; ++i)
                view.powerups.push_back(r.u32());
            break;
        }
        case wire::KeyTeamBases:
        case wire::KeyFlamePoints: {
            // Both keys share one layout: a count, then per entry an index and two i16. An index
            // that appears twice keeps the later pair.
            auto& target = key == wire::KeyTeamBases ? view.teamBases : view.flamePoints;
            const std::uint8_t count = r.u8();
            for (int i = 0; i < count; ++i) {
                const std::uint8_t index = r.u8();
                target[index] = {r.i16(), r.i16()};
            }
            break;
        }
        // An unknown key clears complete; the loop goes on, reading the following bytes as the
        // next key.
        default: view.complete = false; break;
        }
    }
    // A short read anywhere also clears complete, and the partial view is still returned.
    if (!r.ok())
        view.complete = false;
    return view;
}

} // namespace rz::test
