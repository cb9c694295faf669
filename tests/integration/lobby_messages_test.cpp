// The server's lobby and queue messages, crafted datagram by datagram through the real dispatcher.
// Sends leave on the real socket to a fake game server; players are checked against the practice web
// service's seeded accounts (demo: id 1, rank 27; quorra: 201, rank 34; brimble: 200, rank 18).
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/dispatch.hpp"
#include "net/input_mode.hpp"
#include "net/lobby_music.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "net/server_link.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace rz {
namespace {

using namespace rz::test;

constexpr int WebServicePortBase = 18300;

const SlotRgb Silver{192.0f, 202.0f, 212.0f}; // rank 27
const SlotRgb Gold{255.0f, 180.0f, 0.0f};     // rank 34
const SlotRgb Bronze{205.0f, 127.0f, 50.0f};  // rank 18

void deliver(const wire::Writer& datagram)
{
    wire::Reader reader(datagram.bytes());
    dispatch(reader.u32(), reader);
}

wire::Writer joinLobby(const std::string& id)
{
    return std::move(wire::message(wire::JoinLobby).string(id));
}

wire::Writer roster(const std::string& lobbyId, const std::vector<wire::RosterEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Roster);
    wire::writeRoster(writer, {lobbyId, entries});
    return writer;
}

wire::Writer ready(const std::string& lobbyId, const std::vector<wire::ReadyEntry>& entries)
{
    wire::Writer writer = wire::message(wire::Ready);
    wire::writeReady(writer, {lobbyId, entries});
    return writer;
}

std::vector<std::string> rosterNames()
{
    std::vector<std::string> names;
    for (const Player& player : *currentRoster())
        names.push_back(player.name);
    return names;
}

std::atomic<int> musicStops{0};

// Each test runs in a process of its own, possibly beside the others: each takes its own game-server
// address (127.0.6.<slot>) and web-service port (18300 + slot).
class LobbyMessages : public ::testing::Test {
protected:
    void startPeers(int slot)
    {
        useHeadlessDisplay(); // the user cache makes avatar textures
        webService = std::make_unique<PracticeServer>(WebServicePortBase + slot);
        ::setenv("RZ_WEB_URL", webService->webUrl().c_str(), 1);
        const std::string address = "127.0.6." + std::to_string(slot);
        gameServer = std::make_unique<FakeGameServer>(address);
        openServerLink(address);
    }
    void SetUp() override
    {
        resetNetworkState();
        musicStops = 0;
        setMusicStopper([] { ++musicStops; });
    }
    void TearDown() override
    {
        setMusicStopper(nullptr);
        resetNetworkState();
    }

    // Sends a marker after everything the handlers sent and waits for it: datagrams on the loopback keep
    // their order, so afterwards the fake server holds all that the handlers sent.
    void flushSends()
    {
        const int before = gameServer->count(wire::Goodbye);
        sendToServer(wire::goodbyeMessage());
        ASSERT_TRUE(gameServer->waitForCount(wire::Goodbye, before + 1, 3s));
    }

    std::unique_ptr<PracticeServer> webService;
    std::unique_ptr<FakeGameServer> gameServer;
};

TEST_F(LobbyMessages, ClientStateFollowsJoinRosterAndLeave)
{
    startPeers(1);
    struct Step {
        const char* what;
        std::int32_t stateBefore;
        wire::Writer datagram;
        std::int32_t stateAfter;
        const char* currentLobbyAfter;
    };
    const Step steps[] = {
        {"join from the menu", 0, joinLobby("L7"), 1, "L7"},
        {"roster of the joined lobby", 1, roster("L7", {{"demo", 1, false}}), 2, "L7"},
        {"another roster keeps the lobby", 2, roster("L7", {{"demo", 1, true}}), 2, "L7"},
        {"roster while on the menu", 0, roster("L7", {{"quorra", 201, false}}), 0, "L7"},
        {"roster of another lobby", 1, roster("L8", {{"demo", 1, false}}), 1, "L7"},
        {"join from the statistics screen", 4, joinLobby("L9"), 1, "L9"},
        {"join while in a lobby", 2, joinLobby("L2"), 1, "L2"},
        {"leave", 2, wire::message(wire::LeaveLobby), 0, ""},
        {"leave while joining", 1, wire::message(wire::LeaveLobby), 0, ""},
    };
    for (const Step& step : steps) {
        connection().clientState.store(step.stateBefore);
        deliver(step.datagram);
        EXPECT_EQ(connection().clientState.load(), step.stateAfter) << step.what;
        EXPECT_EQ(lobbyState().currentLobbyId.get(), step.currentLobbyAfter) << step.what;
        EXPECT_EQ(lobbyState().activeLobbyId.get(), step.currentLobbyAfter) << step.what;
    }
    EXPECT_EQ(rosterNames(), std::vector<std::string>{"quorra"}); // replaced in state 0, kept by the other lobby's
    EXPECT_EQ(musicStops.load(), 2);
}

TEST_F(LobbyMessages, JoinWhileQueuedLeavesTheQueuePingsAndResetsInputAndSlots)
{
    startPeers(2);
    deliver(wire::message(wire::QueueJoin));
    EXPECT_TRUE(lobbyState().inQueue.load());
    inputMode().store(KeyboardOnly);
    controllerIndex().store(3);
    connection().contactClock.setElapsedNanoseconds(4'000'000'000);

    deliver(joinLobby("Forge"));
    EXPECT_FALSE(lobbyState().inQueue.load());
    EXPECT_EQ(connection().clientState.load(), 1);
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
    } steps[] = {{wire::QueueJoin, true}, {wire::QueueJoin, true}, {wire::QueueLeave, false}, {wire::QueueLeave, false}};
    for (const auto& step : steps) {
        deliver(wire::message(step.opcode));
        EXPECT_EQ(lobbyState().inQueue.load(), step.queuedAfter) << step.opcode;
    }
}

TEST_F(LobbyMessages, LeaveSendsExactlyOneLobbyListRequestAndStopsTheMusic)
{
    startPeers(4);
    deliver(joinLobby("L1"));
    flushSends();
    gameServer->clearReceived();
    inputMode().store(KeyboardOnly);
    deliver(wire::message(wire::LeaveLobby));
    flushSends();
    EXPECT_EQ(gameServer->count(wire::LobbyList), 1);
    EXPECT_EQ(gameServer->receivedWith(wire::LobbyList)[0].bytes.size(), 4u);
    EXPECT_EQ(gameServer->received().size(), 2u); // the request and the marker
    EXPECT_TRUE(lobbyState().currentLobbyId.empty());
    EXPECT_EQ(inputMode().load(), KeyboardThenController);
    EXPECT_EQ(musicStops.load(), 1);
}

TEST_F(LobbyMessages, RosterKeepsKnownAccountsOnceAndColoursTheirSlots)
{
    startPeers(5);
    LogCapture log;
    deliver(joinLobby("L1"));
    deliver(roster("L1", {
                             {"demo", 1, true},
                             {"quorra", 999, false}, // the account's id is 201: not this player
                             {"nobody-here", 5, false}, // unknown to the web service
                             {"demo", 1, false},       // the same name again: the first stays
                             {"brimble", 200, false},
                         }));
    EXPECT_EQ(log.count("Attempting lobby refresh..."), 1);
    const RosterPointer players = currentRoster();
    ASSERT_EQ(players->size(), 2u);
    EXPECT_EQ((*players)[0].name, "demo");
    EXPECT_TRUE((*players)[0].ready);
    EXPECT_EQ((*players)[0].id, 1u);
    ASSERT_NE((*players)[0].user, nullptr);
    EXPECT_EQ((*players)[0].user->displayName, "Demo Pilot");
    EXPECT_EQ((*players)[0].team, -1);
    EXPECT_EQ((*players)[1].name, "brimble");

    const SlotColourSet colours = lobbyState().slotColours.snapshot();
    EXPECT_EQ(colours.cards[0].target, Silver);
    EXPECT_EQ(colours.cards[1].target, SlotJoiningGrey); // dropped entries leave their slot alone
    EXPECT_EQ(colours.cards[2].target, SlotJoiningGrey);
    EXPECT_EQ(colours.cards[3].target, Silver);          // the duplicate still colours its slot
    EXPECT_EQ(colours.cards[4].target, Bronze);
}

TEST_F(LobbyMessages, AShortRosterBlackensTheUnusedSlots)
{
    startPeers(6);
    deliver(joinLobby("L1"));
    for (std::size_t slot = 0; slot < LobbySlotCount; ++slot)
        lobbyState().slotColours.setReadyTarget(slot, ReadyIndicatorOn);
    deliver(roster("L1", {{"quorra", 201, false}, {"demo", 2, false}}));
    EXPECT_EQ(rosterNames(), std::vector<std::string>{"quorra"});
    const SlotColourSet colours = lobbyState().slotColours.snapshot();
    EXPECT_EQ(colours.cards[0].target, Gold);
    EXPECT_EQ(colours.cards[1].target, SlotJoiningGrey); // id mismatch: keeps its previous target
    EXPECT_EQ(colours.readyIndicators[1].target, ReadyIndicatorOn);
    for (std::size_t slot = 2; slot < LobbySlotCount; ++slot) {
        EXPECT_EQ(colours.cards[slot].target, SlotBlack) << slot;
        EXPECT_EQ(colours.readyIndicators[slot].target, SlotBlack) << slot;
    }
}

TEST_F(LobbyMessages, RosterForAnotherLobbyChangesNothing)
{
    startPeers(7);
    LogCapture log;
    deliver(joinLobby("L1"));
    deliver(roster("L1", {{"demo", 1, false}}));
    const RosterPointer before = currentRoster();
    deliver(roster("L2", {{"quorra", 201, false}}));
    deliver(roster("", {{"quorra", 201, false}}));
    EXPECT_EQ(currentRoster(), before);
    EXPECT_EQ(log.count("Attempting lobby refresh..."), 1);
    EXPECT_EQ(lobbyState().slotColours.snapshot().cards[1].target, SlotBlack);
}

TEST_F(LobbyMessages, ReadySetsTheNamedPlayersAndSkipsUnknownNames)
{
    startPeers(8);
    deliver(joinLobby("L1"));
    deliver(roster("L1", {{"demo", 1, false}, {"quorra", 201, true}, {"brimble", 200, false}}));
    const RosterPointer players = currentRoster();

    deliver(ready("L1", {{"stranger", true}, {"demo", true}, {"nobody", false}, {"quorra", false}}));
    EXPECT_TRUE((*players)[0].ready);
    EXPECT_FALSE((*players)[1].ready);
    EXPECT_FALSE((*players)[2].ready);

    deliver(ready("L2", {{"brimble", true}}));
    EXPECT_FALSE((*players)[2].ready);
    EXPECT_EQ(currentRoster(), players); // ready flags change in place
}

TEST_F(LobbyMessages, ChatLinesQueueInOrderWhateverTheLobby)
{
    for (int line = 0; line < 3; ++line) {
        wire::Writer chat = wire::message(wire::Chat);
        wire::writeChat(chat, {line == 0 ? "$server" : "demo", "line " + std::to_string(line)});
        deliver(chat);
    }
    ChatHistory history;
    lobbyState().chatInbox.drainInto(history);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history.newest(2).sender, "$server");
    EXPECT_EQ(history.newest(0).text, "line 2");
}

TEST_F(LobbyMessages, CutShortBodiesApplyOnlyWhatArrived)
{
    startPeers(10);
    deliver(joinLobby("L1"));
    deliver(roster("L1", {{"demo", 1, false}}));
    // A Roster whose count promises three entries but holds one and a half: the whole entries apply.
    wire::Writer cut = wire::message(wire::Roster);
    cut.string("L1").u16(3).string("quorra").u16(201).boolean(false).string("brim");
    deliver(cut);
    EXPECT_EQ(rosterNames(), std::vector<std::string>{"quorra"});
    // A Ready with nothing after its opcode reads an empty lobby id, which is not ours.
    deliver(wire::message(wire::Ready));
    EXPECT_FALSE((*currentRoster())[0].ready);
}

} // namespace
} // namespace rz
