// The client's packet-thread dispatcher, fed what the server could send: one input is a short exchange of
// whole datagrams (see framing.hpp), each handled exactly as the packet thread handles one it received.
// The connection, lobby and match state go back to how the program starts before every input, so a
// finding replays on its own.
#include "fuzz/framing.hpp"
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/dispatch.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "net/server_link.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

// Everything the handlers write, back to how the program starts. (The cache of other players' profiles
// stays: with the web service refused, every name in it holds the same default record.)
void resetSharedState()
{
    rz::resetNetworkState();
    rz::publishRoster(std::make_shared<rz::PlayerList>());
    // Rebuilt in place: the match state holds atomics (its timers) and cannot be assigned.
    {
        const rz::MatchAccess access;
        rz::MatchState& state = access.state();
        state.~MatchState();
        new (&state) rz::MatchState();
    }
    rz::Countdown& timer = rz::returnTimer();
    timer.~Countdown();
    new (&timer) rz::Countdown();
}

// Answers the handlers send (Pong, Identify) go to a loopback address where nobody listens.
constexpr const char* NowhereHost = "127.0.8.250";

void checkInvariants()
{
    // The list the lobby screen shows never holds one name twice.
    const std::vector<rz::LobbyListEntry> list = rz::lobbyListSnapshot();
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i].name == list[j].name)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Handlers that ask the web service are refused at once instead of waiting on a real one.
    setenv("RZ_WEB_URL", "http://127.0.0.1:9/", 1);
    // The log would otherwise cost more than the parsing; libFuzzer reports on standard error.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    rz::openServerLink(NowhereHost);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    resetSharedState();
    rz::fuzz::RecordReader records(data, size, false);
    rz::fuzz::Record record;
    while (records.next(record)) {
        // The packet thread drops anything shorter than an opcode before dispatching.
        if (record.size < 4)
            continue;
        rz::wire::Reader reader(record.bytes, record.size);
        const std::uint32_t opcode = reader.u32();
        rz::dispatch(opcode, reader);
        checkInvariants();
    }
    return 0;
}
