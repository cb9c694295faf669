// The control thread's PlayerMove stream through the real network threads: the fake game server walks the client
// into a running match (join, roster, match update) and then takes away one condition at a time. The practice web
// service knows the account "demo" (id 1), which the roster needs to keep the local player.
#include "match/match_group.hpp"
#include "net/connection_state.hpp"
#include "net/input_mode.hpp"
#include "net/lobby_state.hpp"
#include "online/user.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/network_session.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace rz {
namespace {

using namespace rz::test;

constexpr const char* Lobby = "L1";
constexpr std::uint32_t Classic = wire::GameModeClassic;
constexpr std::uint32_t Treasury = wire::GameModeTreasury;

wire::Writer matchUpdate(wire::MatchPhase phase, std::uint32_t gameMode, std::uint64_t timerMilliseconds)
{
    wire::Writer writer = wire::message(wire::MatchUpdate);
    writer.string(Lobby).i32(wire::KeyGameMode).u32(gameMode);
    writer.i32(wire::KeyPhase).u32(static_cast<std::uint32_t>(phase)).i32(wire::KeyTimer).u64(timerMilliseconds);
    return writer;
}

wire::Writer rosterOf(const std::vector<wire::RosterEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Roster);
    wire::writeRoster(writer, {Lobby, entries});
    return writer;
}

wire::Writer readyOf(bool ready)
{
    wire::Writer writer = wire::message(wire::Ready);
    wire::writeReady(writer, {Lobby, {{"demo", ready}}});
    return writer;
}

wire::Writer dockedState(std::uint64_t sequence, bool docked)
{
    wire::Writer writer = wire::message(wire::PlayerMove);
    wire::PlayerMoveState state;
    state.sequence = sequence;
    state.radius = 5;
    state.lives = 1;
    state.docked = docked;
    wire::writePlayerMove(writer, {Lobby, "demo"}, state);
    return writer;
}

class MoveSending : public ::testing::Test {
protected:
    void SetUp() override
    {
        useHeadlessDisplay(); // the keyboard is read from a display; the user cache makes avatar textures
        webService = std::make_unique<PracticeServer>(18401, std::vector<std::string>{"--udp-host", "127.0.7.201"});
        ::setenv("RZ_WEB_URL", webService->webUrl().c_str(), 1);
        gameServer = std::make_unique<FakeGameServer>("127.0.7.1");
        gameServer->answerPings(true);
        localUser().id = 1; // logged in as demo
        localUser().username = "demo";
        session = std::make_unique<NetworkSession>(gameServer->address());
        ASSERT_TRUE(eventually([] { return connection().identified.load(); }, 10s));
    }
    void TearDown() override
    {
        session.reset();
        storeControllerSnapshot(ControllerSnapshot{});
        localUser() = User{};
    }

    void send(const wire::Writer& message) { ASSERT_TRUE(gameServer->sendToClient(message)); }
    // Everything sent so far has been applied by the packet thread.
    void sync() { ASSERT_TRUE(gameServer->syncWithClient(5s)); }

    void enterRunningMatch(std::uint32_t gameMode, std::uint64_t timerMilliseconds)
    {
        send(wire::message(wire::JoinLobby).string(Lobby));
        send(rosterOf({{"demo", 1, true}}));
        send(matchUpdate(wire::MatchPhase::Running, gameMode, timerMilliseconds));
        sync();
        ASSERT_EQ(connection().clientState.load(), ClientState::InLobby);
    }

    bool sendsMoves()
    {
        gameServer->clearReceived(); // keeps the record short: the stream runs at 500 a second
        return gameServer->waitForCount(wire::PlayerMove, 20, 5s);
    }

    // No PlayerMove arrives for a while once the packet thread has applied the change (one already on its way
    // when the change landed may still come in just after, late on a busy machine).
    bool staysQuiet()
    {
        sync();
        const Clock::time_point applied = Clock::now();
        gameServer->clearReceived();
        gameServer->waitUntil([] { return false; }, 600ms); // watch a window of 300 control-thread beats
        for (const ReceivedDatagram& datagram : gameServer->receivedWith(wire::PlayerMove))
            if (datagram.arrival > applied + 250ms)
                return false;
        return true;
    }

    std::unique_ptr<PracticeServer> webService;
    std::unique_ptr<FakeGameServer> gameServer;
    std::unique_ptr<NetworkSession> session;
};

TEST_F(MoveSending, EachConditionStopsTheStreamAndRestoringItResumesIt)
{
    enterRunningMatch(Classic, 60'000);
    ASSERT_TRUE(sendsMoves());

    std::uint64_t sequence = 1;
    const struct {
        const char* what;
        std::function<void()> take;
        std::function<void()> restore;
    } rows[] = {
        {"not ready", [&] { send(readyOf(false)); }, [&] { send(readyOf(true)); }},
        {"docked", [&] { send(dockedState(sequence++, true)); }, [&] { send(dockedState(sequence++, false)); }},
        {"lobby phase", [&] { send(matchUpdate(wire::MatchPhase::Lobby, Classic, 60'000)); },
         [&] { send(matchUpdate(wire::MatchPhase::Running, Classic, 60'000)); }},
        {"results phase", [&] { send(matchUpdate(wire::MatchPhase::Results, Classic, 60'000)); },
         [&] { send(matchUpdate(wire::MatchPhase::Running, Classic, 60'000)); }},
        {"Classic timer ran out", [&] { send(matchUpdate(wire::MatchPhase::Running, Classic, 0)); },
         [&] { send(matchUpdate(wire::MatchPhase::Running, Classic, 60'000)); }},
        {"local player left the roster",
         [&] {
             send(rosterOf({{"quorra", 201, true}}));
         },
         [&] {
             send(rosterOf({{"demo", 1, true}}));
         }},
        {"client state 0", [] { connection().clientState.store(ClientState::MainMenu); },
         [] { connection().clientState.store(ClientState::InLobby); }},
        {"no active lobby", [] { lobbyState().activeLobbyId.clear(); }, [] { lobbyState().activeLobbyId.set(Lobby); }},
        {"not identified",
         [&] {
             gameServer->answerPings(false); // or the next Pong identifies again
             connection().identified.store(false);
         },
         [&] {
             connection().identified.store(true);
             gameServer->answerPings(true);
         }},
    };
    for (const auto& row : rows) {
        row.take();
        EXPECT_TRUE(staysQuiet()) << row.what;
        row.restore();
        sync();
        EXPECT_TRUE(sendsMoves()) << "after " << row.what;
    }
}

TEST_F(MoveSending, TreasuryKeepsSendingAfterTheTimerRanOut)
{
    enterRunningMatch(Treasury, 0);
    EXPECT_TRUE(sendsMoves());
    send(matchUpdate(wire::MatchPhase::Running, Classic, 0));
    EXPECT_TRUE(staysQuiet());
}

TEST_F(MoveSending, APausedTimerLetsSendingGoAhead)
{
    enterRunningMatch(Classic, 0);
    EXPECT_TRUE(staysQuiet());
    {
        const MatchAccess access;
        access.state().matchTimer.setPaused(true);
    }
    EXPECT_TRUE(sendsMoves());
    const MatchAccess access;
    access.state().matchTimer.setPaused(false);
}

TEST_F(MoveSending, MessagesCarryTheStickAsTheFrameLoopCopiedIt)
{
    enterRunningMatch(Classic, 60'000);
    gameServer->clearReceived();
    const struct {
        float x, y;
        std::uint8_t byteX, byteY;
    } sticks[] = {{-100, -100, 0x9C, 0x9C}, {100, 100, 100, 100}, {10, 3, 0, 0}, {50, -25, 50, 0xE7}};
    for (const auto& stick : sticks) {
        ControllerSnapshot controller;
        controller.connected = true;
        controller.axisX = stick.x;
        controller.axisY = stick.y;
        storeControllerSnapshot(controller);
        // Of the next two, only the first can have been sampled before the change; after them, all are new.
        ASSERT_TRUE(gameServer->waitForCount(wire::PlayerMove, gameServer->count(wire::PlayerMove) + 2, 5s));
        gameServer->clearReceived();
        const auto move = gameServer->waitForMessage(wire::PlayerMove, 5s);
        ASSERT_TRUE(move);
        ASSERT_EQ(move->bytes.size(), 6u);
        EXPECT_EQ(move->bytes[4], stick.byteX) << stick.x << ", " << stick.y;
        EXPECT_EQ(move->bytes[5], stick.byteY) << stick.x << ", " << stick.y;
    }
}

} // namespace
} // namespace rz
