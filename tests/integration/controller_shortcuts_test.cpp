// The frame loop's controller shortcuts in a lobby: button 7 toggles the local player's Ready, button 6
// leaves in phases 1 and 3. Both act on release; what they send is read back by a fake game server.
#include "app/actions.hpp"
#include "app/frame_state.hpp"
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "net/server_link.hpp"
#include "online/user.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace rz {
namespace {

using namespace rz::test;

// Publishes a fresh roster holding "quorra" and, only when ready has a value, a "demo" record for
// the local player with that flag; with no value the roster lacks the local player, which is the
// "without a record" case.
void publishLocalPlayer(std::optional<bool> ready)
{
    auto players = std::make_shared<PlayerList>();
    Player other;
    other.name = "quorra";
    auto otherUser = std::make_shared<User>();
    otherUser->username = "quorra";
    other.user = otherUser;
    // The other player's flag is always the opposite of the local one (true when there is no local
    // record), so a Ready sent from the wrong record would carry the wrong value.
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
    // Id 1 and "demo" match the local record that publishLocalPlayer adds; the saved user is put
    // back after the loop.
    localUser().id = 1;
    localUser().username = "demo";

    struct Case {
        const char* what;
        ClientState state;
        wire::MatchPhase phase;
        std::optional<bool> localReady; // nothing: no record of the local player
        bool release6, release7;
        // Nothing here means only the Goodbye marker should arrive; readySent, when set, is the
        // boolean the Ready body must carry.
        std::optional<wire::Opcode> sent;
        std::optional<bool> readySent;
    };
    // Ready toggles the local flag, so ready true sends false; with both buttons released only
    // Ready goes out; 6 sends LeaveLobby in the Lobby and Results phases but not in Running, and
    // outside InLobby neither button sends anything.
    const Case cases[] = {
        {"7 while ready", ClientState::InLobby, wire::MatchPhase::Lobby, true, false, true, wire::Ready, false},
        {"7 while not ready", ClientState::InLobby, wire::MatchPhase::Lobby, false, false, true, wire::Ready, true},
        {"7 during the match", ClientState::InLobby, wire::MatchPhase::Running, false, false, true, wire::Ready, true},
        {"7 without a record", ClientState::InLobby, wire::MatchPhase::Lobby, std::nullopt, false, true, std::nullopt,
         std::nullopt},
        {"7 and 6 together: Ready only", ClientState::InLobby, wire::MatchPhase::Lobby, true, true, true, wire::Ready,
         false},
        {"6 in the lobby", ClientState::InLobby, wire::MatchPhase::Lobby, true, true, false, wire::LeaveLobby,
         std::nullopt},
        {"6 on the results", ClientState::InLobby, wire::MatchPhase::Results, true, true, false, wire::LeaveLobby,
         std::nullopt},
        {"6 during the match", ClientState::InLobby, wire::MatchPhase::Running, true, true, false, std::nullopt,
         std::nullopt},
        {"7 on the menu", ClientState::MainMenu, wire::MatchPhase::Lobby, true, false, true, std::nullopt,
         std::nullopt},
        {"6 while joining", ClientState::Joining, wire::MatchPhase::Lobby, true, true, false, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        connection().clientState.store(c.state);
        matchPhase().store(c.phase);
        publishLocalPlayer(c.localReady);
        // A default frame state for each case keeps the buttons of the previous case out of this
        // one's release.
        frameState() = FrameState{};
        server.clearReceived();

        runControllerShortcuts(c.release6, c.release7); // down this frame: nothing yet
        runControllerShortcuts(false, false);           // up: released
        sendToServer(wire::goodbyeMessage());           // marker: everything before it has arrived with it
        ASSERT_TRUE(server.waitForMessage(wire::Goodbye, 3s)) << c.what;

        const std::vector<ReceivedDatagram> received = server.received();
        // The marker follows the shortcut's message on the loopback, so when one is expected the
        // count is two and received[0] is that message.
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
    matchPhase().store(wire::MatchPhase::None);
    resetNetworkState();
}

} // namespace
} // namespace rz
