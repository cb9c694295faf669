// Records the seed corpora: real exchanges with the practice server's game logic. Each scenario's
// datagrams from the peers become a server_datagrams seed, and what the server sent back to the first
// peer becomes a client_dispatch seed (whole, and one small seed per kind of message).
//
//   rz-fuzz-corpus fuzz/corpus
#include "fuzz/framing.hpp"
#include "fuzz/server_fixture.hpp"
#include "protocol/wire.hpp"
#include "server/game_logic.hpp"
#include "server/lobby_catalogue.hpp"
#include "server/match_session.hpp"
#include "server/rank_tiers.hpp"
#include "server/seed_accounts.hpp"
#include "server/web_answers.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace rz;
using Bytes = std::vector<std::uint8_t>;

class Recording {
public:
    Recording()
        : logic(accounts, fuzz::fuzzSettings(), server::simulatedMatchFactory(records))
    {
    }

    void send(int peerIndex, const wire::Writer& message)
    {
        // Ticks ride on the next record, at most 255 at a time; an empty datagram carries the rest.
        while (pendingTicks > 255) {
            fuzz::appendPeerRecord(serverInput, fuzz::Peers - 1, 255, {});
            pendingTicks -= 255;
        }
        fuzz::appendPeerRecord(serverInput, static_cast<std::uint8_t>(peerIndex),
                               static_cast<std::uint8_t>(pendingTicks), message.bytes());
        pendingTicks = 0;
        server::Outbox out;
        logic.receive(fuzz::peer(peerIndex), message.bytes().data(), message.size(), now, out);
        keep(out);
    }

    void ticks(int count, const std::vector<int>& movingPeers = {})
    {
        for (int i = 0; i < count; ++i) {
            now += fuzz::TickMs;
            ++pendingTicks;
            server::Outbox out;
            logic.tick(now, out);
            keep(out);
            for (int moving : movingPeers)
                send(moving, wire::message(wire::PlayerMove).i8(static_cast<std::int8_t>(i % 7 - 3)).i8(100));
        }
    }

    Bytes serverInput;
    Bytes clientInput;                          // everything the first peer received, in order
    std::map<std::uint32_t, Bytes> firstOfKind; // per opcode, the first such datagram it received

private:
    void keep(const server::Outbox& out)
    {
        for (const server::Datagram& datagram : out) {
            if (datagram.to != fuzz::peer(0))
                continue;
            fuzz::appendRecord(clientInput, datagram.bytes);
            const std::uint32_t opcode = wire::Reader(datagram.bytes).u32();
            if (!firstOfKind.count(opcode)) {
                firstOfKind[opcode].clear();
                fuzz::appendRecord(firstOfKind[opcode], datagram.bytes);
            }
        }
    }

    fuzz::FuzzAccounts accounts;
    fuzz::FuzzRecords records;
    server::GameLogic logic;
    std::int64_t now = 1000;
    int pendingTicks = 0;
};

wire::Writer withString(wire::Opcode opcode, const std::string& text)
{
    return wire::message(opcode).string(text);
}

// Two players meet in a lobby, chat, ready up, play a match through and leave.
void lobbyAndMatch(Recording& r)
{
    const std::string lobby = server::lobbyCatalogue().front().name;
    r.send(0, wire::message(wire::Ping));
    r.send(0, withString(wire::Identify, "demo"));
    r.send(1, withString(wire::Identify, "demo2"));
    r.send(0, wire::message(wire::LobbyList));
    r.send(0, withString(wire::JoinLobby, lobby));
    r.send(1, withString(wire::JoinLobby, lobby));
    r.send(0, withString(wire::Roster, "CURRENT"));
    r.send(0, withString(wire::Chat, "hello there"));
    r.send(1, withString(wire::Chat, "hi!"));
    r.send(0, wire::message(wire::Ready).boolean(true));
    r.send(1, wire::message(wire::Ready).boolean(true));
    r.ticks(40); // the countdown; then the round waits for the humans to ready again
    r.send(0, wire::message(wire::Ready).boolean(true));
    r.send(1, wire::message(wire::Ready).boolean(true));
    r.ticks(150, {0, 1}); // the match, both steering
    r.send(0, wire::message(wire::Pong).i32(wire::PongCheckValue));
    r.ticks(40); // results, then the lobby again
    r.send(1, wire::message(wire::LeaveLobby));
    r.send(0, wire::message(wire::LeaveLobby));
    r.send(0, wire::message(wire::Goodbye));
}

// One player waits in the queue until it places them in a lobby with bots, then leaves.
void queueToLobby(Recording& r)
{
    r.send(0, withString(wire::Identify, "demo"));
    r.send(0, wire::message(wire::QueueJoin).i32(static_cast<std::int32_t>(wire::QueueCasual)));
    r.ticks(20);
    r.send(0, wire::message(wire::Ready).boolean(true));
    r.send(0, wire::message(wire::Ready).boolean(false));
    r.ticks(140);
    r.send(0, wire::message(wire::LeaveLobby));
    r.send(0, wire::message(wire::QueueJoin).i32(static_cast<std::int32_t>(wire::QueueCasual)));
    r.send(0, withString(wire::Identify, "demo"));
}

// Strangers, guests, a bad token and a chat flood.
void strangersAndFloods(Recording& r)
{
    r.send(3, wire::message(wire::Ping));
    r.send(3, withString(wire::Identify, ""));
    r.send(3, withString(wire::JoinLobby, server::lobbyCatalogue().back().name));
    r.send(4, withString(wire::Identify, "not-a-token"));
    r.send(0, withString(wire::Identify, "demo"));
    r.send(0, withString(wire::JoinLobby, server::lobbyCatalogue().back().name));
    for (int i = 0; i < 8; ++i)
        r.send(0, withString(wire::Chat, "line " + std::to_string(i)));
    r.send(0, wire::message(static_cast<wire::Opcode>(777)));
    r.ticks(70);
    r.send(5, withString(wire::Identify, "demo")); // the same account from a second address
}

void write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeText(const std::filesystem::path& path, std::uint8_t selector, const std::string& text)
{
    Bytes bytes{selector};
    bytes.insert(bytes.end(), text.begin(), text.end());
    write(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::pair<const char*, void (*)(Recording&)> scenarios[] = {
        {"lobby_match", lobbyAndMatch}, {"queue", queueToLobby}, {"strangers", strangersAndFloods}};
    for (const auto& [name, play] : scenarios) {
        Recording recording;
        play(recording);
        write(root / "server_datagrams" / name, recording.serverInput);
        write(root / "client_dispatch" / name, recording.clientInput);
        for (const auto& [opcode, bytes] : recording.firstOfKind)
            write(root / "client_dispatch" / (std::string("first_") + wire::opcodeName(opcode)), bytes);
    }

    // Text readers: the first byte picks the reader (text_readers_fuzz.cpp); the web answers are the
    // practice web service's own for its seeded demo account.
    writeText(root / "text_readers" / "split_commas", 0, "a,\"b,c\",{d,{e}},f,");
    writeText(root / "text_readers" / "split_equals", 8, "depth = 24");
    writeText(root / "text_readers" / "numbers", 1, "  -2147483648 ");
    writeText(root / "text_readers" / "float", 1, "1.5e3");
    writeText(root / "text_readers" / "setting_value", 2, "x1.25");
    writeText(root / "text_readers" / "setting_bool", 2, "TRUE");
    writeText(root / "text_readers" / "gfxcfg", 3,
              "depth = 24\nstencil = 8\nantialiasing = 16\nmajor-version = 3\nminor-version = 2\n");
    writeText(root / "text_readers" / "settings_ini", 3,
              "# tuned by hand\naudio.master = 50\naudio.music=0\naudio.mute-in-background = true\n"
              "display.frame-limit = 3\ndisplay.mode = windowed\ndisplay.window-size = 640 x 480\n"
              "controls.up = Numpad8\ncontrols.left = Dash\ncontrols.dead-zone = 0.1234\nfuture.option = {a = b}\n");
    const server::SeedAccount& demo = server::seedAccounts().front();
    writeText(root / "text_readers" / "login_answer", 4, server::loginRecordLines(demo.account));
    writeText(root / "text_readers" / "profile_answer", 5, server::publicRecordLines(demo.account));
    writeText(root / "text_readers" / "rank_colour", 6, server::rankTierOf(demo.account.rank).colourText);
    writeText(root / "text_readers" / "rank_colour_short", 6, "f80");
    writeText(root / "text_readers" / "global_statistics", 7, server::globalStatisticsLine(demo.statistics));
    std::printf("corpus written under %s\n", root.string().c_str());
    return 0;
}
