// The server's lobby, chat and queue messages, crafted datagram by datagram through the real dispatcher.
// What the handlers send leaves on the real socket for a fake game server on 127.0.6.<test>.
#include "match/roster.hpp"
#include "match/sound.hpp"
#include "net/connection_state.hpp"
#include "net/input_mode.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "net/server_link.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/lobby_datagrams.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace rz {
namespace {

using namespace rz::test;

// Records with a user record of their own name, as the roster handler makes them for known accounts.
void publishMembers(const std::vector<std::pair<std::string, bool>>& members)
{
    auto players = std::make_shared<PlayerList>();
    for (const auto& [name, ready] : members) {
        Player player;
        player.name = name;
        auto user = std::make_shared<User>();
        user->username = name;
        player.user = user;
        player.ready = ready;
        players->add(player);
    }
    publishRoster(players);
}

class LobbyMessages : public ::testing::Test {
protected:
    // Each test runs in a process of its own, possibly beside the others: each takes its own address.
    void startGameServer(int slot)
    {
        const std::string address = "127.0.6." + std::to_string(slot);
        gameServer = std::make_unique<FakeGameServer>(address);
        openServerLink(address);
    }
    void SetUp() override { resetNetworkState(); }
    void TearDown() override
    {
        stopMusic();
        resetNetworkState();
    }

    // A lobby track as the match's phase change starts it (silently when the machine has no audio device).
    void playLobbyMusic()
    {
        if (!world)
            world = std::make_unique<MatchWorld>();
        playMusic(world->audio("music/this_is_life.ogg"), 32.0f);
        ASSERT_TRUE(musicStatus().playing);
    }

    // Sends a marker after everything the handlers sent and waits for it: datagrams on the loopback keep
    // their order, so afterwards the fake server holds all that the handlers sent.
    void flushSends()
    {
        const int before = gameServer->count(wire::Goodbye);
        sendToServer(wire::goodbyeMessage());
        ASSERT_TRUE(gameServer->waitForCount(wire::Goodbye, before + 1, 3s));
    }

    std::unique_ptr<FakeGameServer> gameServer;
    std::unique_ptr<MatchWorld> world; // the tracks
};

TEST_F(LobbyMessages, JoinAndLeaveMoveTheClientState)
{
    startGameServer(1);
    struct Step {
        const char* what;
        ClientState stateBefore;
        wire::Writer datagram;
        ClientState stateAfter;
        const char* currentLobbyAfter;
    };
    const Step steps[] = {
        {"join from the menu", ClientState::MainMenu, joinLobbyMessage("L7"), ClientState::Joining, "L7"},
        {"join from the statistics screen", ClientState::Statistics, joinLobbyMessage("L9"), ClientState::Joining,
         "L9"},
        {"join while in a lobby", ClientState::InLobby, joinLobbyMessage("L2"), ClientState::Joining, "L2"},
        {"leave", ClientState::InLobby, wire::message(wire::LeaveLobby), ClientState::MainMenu, ""},
        {"leave while joining", ClientState::Joining, wire::message(wire::LeaveLobby), ClientState::MainMenu, ""},
        {"leave on the statistics screen", ClientState::Statistics, wire::message(wire::LeaveLobby),
         ClientState::MainMenu, ""},
    };
    for (const Step& step : steps) {
        connection().clientState.store(step.stateBefore);
        playLobbyMusic();
        deliver(step.datagram);
        EXPECT_NE(musicStatus().playing, step.stateAfter == ClientState::MainMenu)
            << step.what; // leaving stops the music
        EXPECT_EQ(connection().clientState.load(), step.stateAfter) << step.what;
        EXPECT_EQ(lobbyState().currentLobbyId.get(), step.currentLobbyAfter) << step.what;
        EXPECT_EQ(lobbyState().activeLobbyId.get(), step.currentLobbyAfter) << step.what;
    }
}

TEST_F(LobbyMessages, JoinWhileQueuedLeavesTheQueuePingsAndResetsInputAndSlots)
{
    startGameServer(2);
    deliver(wire::message(wire::QueueJoin));
    EXPECT_TRUE(lobbyState().inQueue.load());
    inputMode().store(KeyboardOnly);
    controllerIndex().store(3);
    connection().contactClock.setElapsedNanoseconds(4'000'000'000);

    deliver(joinLobbyMessage("Forge"));
    EXPECT_FALSE(lobbyState().inQueue.load());
    EXPECT_EQ(connection().clientState.load(), ClientState::Joining);
    EXPECT_EQ(inputMode().load(), KeyboardThenController);
    EXPECT_EQ(controllerIndex().load(), 0u);
    EXPECT_LT(connection().contactClock.elapsedSeconds(), 1.0);
    for (const FadingColour& card : lobbyState().slotColours.snapshot().cards) {
        EXPECT_EQ(card.target, SlotJoiningGrey);
        EXPECT_EQ(card.current, SlotBlack);
    }
    flushSends();
    EXPECT_EQ(gameServer->count(wire::Ping), 1);
}

TEST_F(LobbyMessages, QueueJoinAndLeaveSetAndClearTheFlag)
{
    const struct {
        wire::Opcode opcode;
        bool queuedAfter;
    } steps[] = {
        {wire::QueueJoin, true}, {wire::QueueJoin, true}, {wire::QueueLeave, false}, {wire::QueueLeave, false}};
    for (const auto& step : steps) {
        deliver(wire::message(step.opcode));
        EXPECT_EQ(lobbyState().inQueue.load(), step.queuedAfter) << step.opcode;
    }
}

TEST_F(LobbyMessages, LeaveSendsExactlyOneLobbyListRequestAndStopsTheMusic)
{
    startGameServer(4);
    deliver(joinLobbyMessage("L1"));
    flushSends();
    gameServer->clearReceived();
    inputMode().store(KeyboardOnly);
    playLobbyMusic();
    deliver(wire::message(wire::LeaveLobby));
    flushSends();
    EXPECT_EQ(gameServer->count(wire::LobbyList), 1);
    EXPECT_EQ(gameServer->receivedWith(wire::LobbyList)[0].bytes.size(), 4u);
    EXPECT_EQ(gameServer->received().size(), 2u); // the request and the marker
    EXPECT_TRUE(lobbyState().currentLobbyId.empty());
    EXPECT_EQ(inputMode().load(), KeyboardThenController);
    EXPECT_FALSE(musicStatus().playing);
}

TEST_F(LobbyMessages, ReadySetsTheNamedPlayersAndSkipsUnknownNames)
{
    startGameServer(8);
    deliver(joinLobbyMessage("L1"));
    publishMembers({{"demo", false}, {"quorra", true}, {"brimble", false}});
    const RosterPointer players = currentRoster();

    deliver(readyMessage("L1", {{"stranger", true}, {"demo", true}, {"nobody", false}, {"quorra", false}}));
    EXPECT_TRUE((*players)[0].ready);
    EXPECT_FALSE((*players)[1].ready);
    EXPECT_FALSE((*players)[2].ready);

    deliver(readyMessage("L2", {{"brimble", true}}));
    EXPECT_FALSE((*players)[2].ready);
    EXPECT_EQ(currentRoster(), players); // ready flags change in place

    deliver(wire::message(wire::Ready)); // nothing after the opcode: an empty lobby id, not ours
    deliver(std::move(wire::message(wire::Ready).string("L1").u8(2).string("brimble").u8(1).string("demo")));
    EXPECT_TRUE((*players)[2].ready); // the whole entry applies
    EXPECT_TRUE((*players)[0].ready); // the cut-short one does not
}

TEST_F(LobbyMessages, ChatLinesQueueInOrderWhateverTheLobby)
{
    deliver(chatLineMessage("$server", "line 0"));
    deliver(chatLineMessage("demo", "line 1"));
    deliver(chatLineMessage("demo", "line 2"));
    ChatHistory history;
    lobbyState().chatInbox.drainInto(history);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.newest(2).sender, "$server");
    EXPECT_EQ(history.newest(0).text, "line 2");
}

} // namespace
} // namespace rz
