// RZ_SHOWNET=1 logs every message in both directions (opcode and size); it is read once, so this test
// has an executable of its own.
#include "net/show_net.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/network_session.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rz {
namespace {

using namespace rz::test;

TEST(ShowNet, LogsEachMessageSentAndReceived)
{
    ::setenv("RZ_SHOWNET", "1", 1);
    ASSERT_TRUE(showNetEnabled());
    FakeGameServer server("127.0.2.20");
    LogCapture log;
    NetworkSession session(server.address());
    ASSERT_TRUE(server.waitForMessage(wire::Ping, 3s));
    server.sendToClient(std::move(wire::message(wire::Pong).i32(wire::PongCheckValue)));
    ASSERT_TRUE(server.syncWithClient());

    EXPECT_TRUE(log.contains("net > 0 Ping 4 bytes"));
    EXPECT_TRUE(log.contains("net < 1 Pong 8 bytes"));
    EXPECT_TRUE(log.contains("net > 16 Identify 8 bytes"));
    EXPECT_TRUE(log.contains("net < 0 Ping 4 bytes"));
    EXPECT_TRUE(log.contains("net > 1 Pong 4 bytes"));
}

} // namespace
} // namespace rz
