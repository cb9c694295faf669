// The real client, build/rorezido on its own X server, against a fake game server: it pings at once,
// identifies after the first valid Pong, and says Goodbye last when asked to close with SIGTERM.
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace rz::test {
namespace {

// The steps run in the client's own order: Ping first, Identify only after a Pong that carries the
// check value, and Goodbye last once SIGTERM arrives.
TEST(ClientLink, PingsIdentifiesAfterAPongAndSaysGoodbyeOnSigterm)
{
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    FakeGameServer server("127.0.2.30");
    ClientRunDirectory run;
    auto client = launchClient(display, {run.path(), {}, {{"RZ_SERVER_HOST", server.address()}}});
    ASSERT_TRUE(client->started());

    // Sixty seconds covers the client's startup on the virtual display.
    const auto ping = server.waitForMessage(wire::Ping, 60s);
    ASSERT_TRUE(ping) << client->standardOutput() << client->standardError();
    EXPECT_EQ(ping->bytes.size(), 4u);
    ASSERT_TRUE(client->waitForOutput("packet thread\n", 10s));
    // The expected port is the Ping's own source port, so the logged bind must match the socket
    // that really sent it.
    EXPECT_TRUE(client->waitForOutput("Bound to port " + std::to_string(ping->senderPort) + "\n", 1s))
        << "datagrams leave from the port the log names";
    EXPECT_TRUE(client->waitForOutput("control thread\n", 10s));
    EXPECT_EQ(server.count(wire::Identify), 0) << "no Identify before a Pong";

    ASSERT_TRUE(server.sendToClient(std::move(wire::message(wire::Pong).i32(wire::PongCheckValue))));
    const auto identify = server.waitForMessage(wire::Identify, 10s);
    ASSERT_TRUE(identify);
    EXPECT_EQ(identify->bytes, (std::vector<std::uint8_t>{0, 0, 0, 16, 0, 0, 0, 0})) << "no login: empty token";
    // The sync makes the client answer a later Ping, so any second Identify sent before that reply
    // is already counted in the check below.
    ASSERT_TRUE(server.syncWithClient(10s));
    EXPECT_EQ(server.count(wire::Identify), 1);

    client->signal(SIGTERM);
    const std::optional<int> status = client->waitForExit(10s);
    ASSERT_TRUE(status) << "client still running after SIGTERM";
    EXPECT_EQ(*status, 0);
    // Goodbye may land after the exit is seen, hence the short wait before the whole received list
    // is checked for its last datagram.
    ASSERT_TRUE(server.waitForCount(wire::Goodbye, 1, 2s));
    const std::vector<ReceivedDatagram> all = server.received();
    EXPECT_EQ(all.back().opcode(), wire::Goodbye);
    EXPECT_EQ(server.count(wire::Goodbye), 1);
}

} // namespace
} // namespace rz::test
