// The frame loop's controller shortcuts in a lobby: button 7 toggles the local player's Ready, button 6
// leaves in phases 1 and 3. Both act on release; what they send is read back by a fake game server.
#include "app/actions.hpp"
#include "app/frame_state.hpp"
#include "match/match_phase.hpp"
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "net/server_link.hpp"
#include "online/user.hpp"
#include "tests/support/fake_game_server.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace rz {
namespace {

using namespace rz::test;

void publishLocalPlayer(std::optional<bool> ready)
{
    auto players = std::make_shared<PlayerList>();
    Player other;
    other.name = "quorra";
    auto otherUser = std::make_shared<User>();
    otherUser->username = "quorra";
    other.user = otherUser;
    other.ready = !ready.value_or(false);
    players->add(other);
    if (ready) {
        Player local;
        local.name = "demo";
        auto user = std::make_shared<User>();
        user->username = "demo";
        local.user = user;
        local.ready = *ready;
        players->add(local);
    }
    publishRoster(players);
}

TEST(ControllerShortcuts, ReleasesSendReadyOrLeaveAsTheLobbyAllows)
{
    FakeGameServer server("127.0.6.20");
    openServerLink(server.address());
    resetNetworkState();
    const User savedLocalUser = localUser();
    localUser().id = 1;
    localUser().username = "demo";

    struct Case {
        const char* what;
        std::int32_t state;
        std::uint32_t phase;
        std::optional<bool> localReady; // nothing: no record of the local player
        bool release6, release7;
        std::optional<wire::Opcode> sent;
        std::optional<bool> readySent;
    };
    const Case cases[] = {
        {"7 while ready", 2, 1, true, false, true, wire::Ready, false},
        {"7 while not ready", 2, 1, false, false, true, wire::Ready, true},
        {"7 during the match", 2, 2, false, false, true, wire::Ready, true},
        {"7 without a record", 2, 1, std::nullopt, false, true, std::nullopt, std::nullopt},
        {"7 and 6 together: Ready only", 2, 1, true, true, true, wire::Ready, false},
        {"6 in the lobby", 2, 1, true, true, false, wire::LeaveLobby, std::nullopt},
        {"6 on the results", 2, 3, true, true, false, wire::LeaveLobby, std::nullopt},
        {"6 during the match", 2, 2, true, true, false, std::nullopt, std::nullopt},
        {"7 on the menu", 0, 1, true, false, true, std::nullopt, std::nullopt},
        {"6 while joining", 1, 1, true, true, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        connection().clientState.store(c.state);
        matchPhase().store(c.phase);
        publishLocalPlayer(c.localReady);
        frameState() = FrameState{};
        server.clearReceived();

        runControllerShortcuts(c.release6, c.release7); // down this frame: nothing yet
        runControllerShortcuts(false, false);           // up: released
        sendToServer(wire::goodbyeMessage());           // marker: everything before it has arrived with it
        ASSERT_TRUE(server.waitForMessage(wire::Goodbye, 3s)) << c.what;

        const std::vector<ReceivedDatagram> received = server.received();
        ASSERT_EQ(received.size(), c.sent ? 2u : 1u) << c.what;
        if (!c.sent)
            continue;
        EXPECT_EQ(received[0].opcode(), *c.sent) << c.what;
        if (c.readySent) {
            wire::Reader body = received[0].body();
            EXPECT_EQ(body.boolean(), *c.readySent) << c.what;
        }
    }
    localUser() = savedLocalUser;
    matchPhase().store(0);
    resetNetworkState();
}

} // namespace
} // namespace rz
