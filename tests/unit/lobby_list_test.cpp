// The server's LobbyList through the real dispatcher, and the lobby-list lock flag.
#include "net/dispatch.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace rz {
namespace {

// Reads the leading u32 as the opcode and passes the rest of the reader to dispatch, the same path
// a received datagram takes.
void deliver(const wire::Writer& datagram)
{
    wire::Reader reader(datagram.bytes());
    dispatch(reader.u32(), reader);
}

// A LobbyList datagram is its opcode followed by the encoded entries.
wire::Writer lobbyListMessage(const std::vector<wire::LobbyEntry>& entries)
{
    wire::Writer writer = wire::message(wire::LobbyList);
    wire::writeLobbyList(writer, entries);
    return writer;
}

// Network state is global, so it is reset on both sides of every test to keep lists and held locks
// from leaking between tests.
class LobbyList : public ::testing::Test {
protected:
    void SetUp() override { resetNetworkState(); }
    void TearDown() override { resetNetworkState(); }
};

TEST_F(LobbyList, IsRebuiltWholeAndTheFirstOfTwoNamesWins)
{
    deliver(lobbyListMessage({{"Old", 1, true}}));
    // The second list replaces the first outright, so "Old" is gone. The later duplicate of "A"
    // (5, false) is dropped in favour of the first (3, true).
    deliver(lobbyListMessage({{"A", 3, true}, {"B", 1, false}, {"A", 5, false}}));
    EXPECT_EQ(lobbyListSnapshot(), (std::vector<LobbyListEntry>{{"A", 3, true}, {"B", 1, false}}));

    deliver(lobbyListMessage({}));
    EXPECT_TRUE(lobbyListSnapshot().empty());
}

TEST_F(LobbyList, WaitsForTheLockFlag)
{
    std::thread packetThread;
    {
        // While this access is alive the lock flag stays raised. The handler started on
        // packetThread must wait until the access goes out of scope before it can write "Late".
        LobbyListAccess held(FrameLoopLockPollMilliseconds);
        packetThread = std::thread([] { deliver(lobbyListMessage({{"Late", 0, true}})); });
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // give the handler time to wrongly go ahead
        EXPECT_TRUE(held.list().empty());
    }
    // Joining only after the access is released lets the waiting handler finish, so the list then
    // holds its one entry.
    packetThread.join();
    EXPECT_EQ(lobbyListSnapshot().size(), 1u);
}

TEST_F(LobbyList, DispatchReportsUnknownOpcodesOnlyAndIgnoresTrailingBytes)
{
    test::LogCapture log;
    // Neither this opcode nor the trailing 0xEE bytes after a valid list produce a log line, and
    // the list is still applied.
    deliver(std::move(wire::Writer().u32(4097).u32(123)));
    deliver(std::move(lobbyListMessage({{"A", 2, true}}).u8(0xEE).u8(0xEE)));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(lobbyListSnapshot(), (std::vector<LobbyListEntry>{{"A", 2, true}}));
    // Only this opcode is reported, and its number appears in the log line.
    deliver(std::move(wire::Writer().u32(12289)));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Unknown packet opcode 12289"});
}

} // namespace
} // namespace rz
