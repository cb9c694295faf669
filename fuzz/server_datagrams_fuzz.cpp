// The practice server's game logic, fed what anyone on the network could send: one input is a short
// exchange (see framing.hpp) between up to eight peers, with logic ticks between datagrams, so that lobbies,
// countdowns and the simulated matches are reached. A fresh logic per input keeps findings reproducible. Besides not
// crashing, the server keeps its bounds and answers nobody but the peers that wrote to it.
#include "fuzz/framing.hpp"
#include "fuzz/server_fixture.hpp"
#include "server/game_logic.hpp"
#include "server/match_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace rz::server;
using rz::fuzz::FuzzAccounts;
using rz::fuzz::fuzzSettings;
using rz::fuzz::peer;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkOutbox(const Outbox& out, const std::set<Endpoint>& heardFrom, const GameLogic& logic)
{
    for (const Datagram& datagram : out) {
        require(heardFrom.count(datagram.to) == 1); // never a reflector towards third parties
        require(datagram.bytes.size() >= 4 && datagram.bytes.size() <= 65507);
    }
    require(logic.clientCount() <= MaxClients);
    require(logic.queueSize() <= MaxQueueSize);
    for (const Lobby& lobby : logic.lobbies())
        require(lobby.members().size() <= LobbySeats);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::freopen("/dev/null", "w", stdout)) // the log would cost more than the logic
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzAccounts accounts;
    rz::fuzz::FuzzRecords matchRecords;
    GameLogic logic(accounts, fuzzSettings(), simulatedMatchFactory(matchRecords));
    std::int64_t now = 1000;
    std::set<Endpoint> heardFrom;

    rz::fuzz::RecordReader records(data, size, true);
    rz::fuzz::Record record;
    while (records.next(record)) {
        Outbox out;
        for (int tick = 0; tick < record.ticks; ++tick) {
            now += rz::fuzz::TickMs;
            logic.tick(now, out);
        }
        const Endpoint from = peer(record.sender % rz::fuzz::Peers);
        heardFrom.insert(from);
        logic.receive(from, record.bytes, record.size, now, out);
        checkOutbox(out, heardFrom, logic);
    }
    return 0;
}
