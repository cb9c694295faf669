// The server's Roster through the real dispatcher: every member is checked against the practice web
// service's seeded accounts (demo: id 1, rank 27; quorra: 201, rank 34; brimble: 200, rank 18).
#include "match/roster.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "tests/support/fake_web_service.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/lobby_datagrams.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/test_log.hpp"
#include "tests/support/state_printing.hpp"
#include "tests/support/web_lookups.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace rz {
namespace {

using namespace rz::test;

// Targets the handler should give a slot card once that member's rank colour lands; each is
// compared with the whole target, so every channel must match exactly.
const SlotRgb Silver{192.0f, 202.0f, 212.0f}; // rank 27
const SlotRgb Gold{255.0f, 180.0f, 0.0f};     // rank 34
const SlotRgb Bronze{205.0f, 127.0f, 50.0f};  // rank 18

// The web service is started inside each test rather than in SetUp, because one test points the
// client at a FakeWebService instead of the practice server.
class RosterMessage : public ::testing::Test {
protected:
    // Each test runs in a process of its own, possibly beside the others: each takes its own port.
    void startWebService(int slot)
    {
        useHeadlessDisplay(); // the user cache makes avatar textures
        // Slot 11 listens on 18311; RZ_WEB_URL is overwritten so every profile and rank lookup
        // made during the test reaches this server, which lives as long as the fixture holds it.
        webService = std::make_unique<PracticeServer>(18300 + slot);
        ::setenv("RZ_WEB_URL", webService->webUrl().c_str(), 1);
    }
    // Resetting before and after means a test starts clean even when an earlier one in the same
    // process stopped midway.
    void SetUp() override { resetNetworkState(); }
    void TearDown() override { resetNetworkState(); }

    std::unique_ptr<PracticeServer> webService;
};

// Only a roster naming the lobby just joined moves Joining to InLobby, and other states stay as
// they are; any roster whose id matches the current lobby still replaces the roster and logs the
// refresh.
TEST_F(RosterMessage, MovesJoiningToInLobbyOnlyForTheCurrentLobby)
{
    startWebService(11);
    LogCapture log;
    // Each step forces its own starting state, but the current lobby id and the roster carry over
    // from step to step.
    struct Step {
        const char* what;
        ClientState stateBefore;
        wire::Writer datagram;
        ClientState stateAfter;
        bool refreshed; // "Attempting lobby refresh..." written and the roster replaced
    };
    // Order matters: the join sets the current lobby to L7 for every later step, and the L8 and
    // empty-id steps come last so the final roster is the one from the statistics-screen step.
    const Step steps[] = {
        {"join", ClientState::MainMenu, joinLobbyMessage("L7"), ClientState::Joining, false},
        {"roster of the joined lobby", ClientState::Joining, rosterMessage("L7", {{"demo", 1, false}}),
         ClientState::InLobby, true},
        {"another roster keeps the state", ClientState::InLobby, rosterMessage("L7", {{"demo", 1, true}}),
         ClientState::InLobby, true},
        {"roster while on the menu", ClientState::MainMenu, rosterMessage("L7", {{"quorra", 201, false}}),
         ClientState::MainMenu, true},
        {"roster while on the statistics screen", ClientState::Statistics,
         rosterMessage("L7", {{"quorra", 201, false}}), ClientState::Statistics, true},
        {"roster of another lobby", ClientState::Joining, rosterMessage("L8", {{"demo", 1, false}}),
         ClientState::Joining, false},
        {"roster without a lobby id", ClientState::Joining, rosterMessage("", {{"demo", 1, false}}),
         ClientState::Joining, false},
    };
    for (const Step& step : steps) {
        connection().clientState.store(step.stateBefore);
        // Kept to compare by pointer: a refresh installs another roster object, so inequality
        // shows the roster was replaced.
        const RosterPointer before = currentRoster();
        // Cleared per step so the count covers this datagram alone.
        log.clear();
        deliver(step.datagram);
        EXPECT_EQ(connection().clientState.load(), step.stateAfter) << step.what;
        EXPECT_EQ(log.count("Attempting lobby refresh..."), step.refreshed ? 1 : 0) << step.what;
        EXPECT_EQ(currentRoster() != before, step.refreshed) << step.what;
    }
    // The L8 and empty-id rosters that followed were ignored, so quorra from the statistics-screen
    // step remains.
    EXPECT_EQ(rosterNames(), std::vector<std::string>{"quorra"});
    // Rosters never change the current lobby; only the join set it.
    EXPECT_EQ(lobbyState().currentLobbyId.get(), "L7");
}

TEST_F(RosterMessage, KeepsKnownAccountsOnceAndColoursTheirSlots)
{
    startWebService(12);
    deliver(joinLobbyMessage("L1"));
    deliver(rosterMessage("L1",
                          {
                              {"demo", 1, true},
                              {"quorra", 999, false},    // the account's id is 201: not this player
                              {"nobody-here", 5, false}, // unknown to the web service
                              {"demo", 1, false},        // the same name again: the first stays
                              {"brimble", 200, false},
                          }));
    // Waits for the profile and rank lookups the roster started before reading the result.
    ASSERT_TRUE(settleRosterLookups());
    const RosterPointer players = currentRoster();
    // Five entries, two kept: quorra's id 999 is not 201, nobody-here is unknown, and the second
    // demo repeats a name.
    ASSERT_EQ(players->size(), 2u);
    const Player& demo = (*players)[0];
    EXPECT_EQ(demo.name, "demo");
    EXPECT_TRUE(demo.ready);
    EXPECT_EQ(demo.id, 1u);
    ASSERT_NE(demo.user, nullptr);
    EXPECT_EQ(demo.user->displayName, "Demo Pilot");
    // The roster message carries no team or lives, so these are the values each member is created
    // with.
    EXPECT_EQ(demo.team, -1);
    EXPECT_EQ(demo.lives, 1);
    EXPECT_EQ((*players)[1].name, "brimble");
    EXPECT_TRUE(findPlayer("brimble"));

    // Slots follow the entry's position in the message, not in the kept roster: brimble is kept
    // second yet colours slot 4.
    const SlotColourSet colours = lobbyState().slotColours.snapshot();
    EXPECT_EQ(colours.cards[0].target, Silver);
    EXPECT_EQ(colours.cards[1].target, SlotJoiningGrey); // dropped entries leave their slot alone
    EXPECT_EQ(colours.cards[2].target, SlotJoiningGrey);
    EXPECT_EQ(colours.cards[3].target, Silver); // the duplicate still colours its slot
    EXPECT_EQ(colours.cards[4].target, Bronze);
}

TEST_F(RosterMessage, AShortRosterBlackensTheUnusedSlots)
{
    startWebService(13);
    deliver(joinLobbyMessage("L1"));
    // Ready indicators are switched on first so the test can tell which slots the roster blackens
    // and which it leaves alone.
    for (std::size_t slot = 0; slot < LobbySlotCount; ++slot)
        lobbyState().slotColours.setReadyTarget(slot, ReadyIndicatorOn);
    // Two entries leave slots 2 onward unused; demo's id 2 does not match the account's id 1.
    deliver(rosterMessage("L1", {{"quorra", 201, false}, {"demo", 2, false}}));
    ASSERT_TRUE(settleRosterLookups());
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

TEST_F(RosterMessage, ACutShortRosterAppliesItsWholeEntries)
{
    startWebService(14);
    deliver(joinLobbyMessage("L1"));
    // Built field by field: the count says 3, one whole entry follows, then only the name of a
    // second.
    deliver(std::move(
        wire::message(wire::Roster).string("L1").u16(3).string("quorra").u16(201).boolean(false).string("brim")));
    ASSERT_TRUE(settleRosterLookups());
    EXPECT_EQ(rosterNames(), std::vector<std::string>{"quorra"});
    EXPECT_EQ(lobbyState().slotColours.snapshot().cards[1].target, SlotBlack);
}

TEST_F(RosterMessage, LookupsStillLoadingNeverHoldTheHandlerAndCompleteTheRosterWhenTheyLand)
{
    useHeadlessDisplay();
    FakeWebService service; // every profile answers as alice (id 7), after a stall
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    // Every profile answers as alice with a stall, so deliver returns while both lookups are still
    // loading.
    service.setAnswer("/./php/endpoints/userpublicdata.php", 200, "id=7\nuser=alice\ndisp=Alice\nrank=3\n", 1500);
    // Three-digit hex: each digit doubled gives ff, 88, 00, that is 255, 136, 0 on slot 0.
    service.setAnswer("/./php/endpoints/rankdata.php", 200, "#f80");

    deliver(joinLobbyMessage("L1"));
    deliver(rosterMessage("L1", {{"alice", 7, false}, {"bob", 8, false}}));
    // Applied before any answer: both take part under their roster names, the slots keep their grey.
    EXPECT_EQ(rosterNames(), (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ((*currentRoster())[0].user, nullptr);
    EXPECT_TRUE(findPlayer("bob"));
    EXPECT_EQ(lobbyState().slotColours.snapshot().cards[0].target, SlotJoiningGrey);
    deliver(readyMessage("L1", {{"alice", true}})); // what happens meanwhile is kept

    ASSERT_TRUE(settleRosterLookups());
    // The stalled answer for bob also says id 7, which is not 8, so bob is removed once it lands.
    EXPECT_EQ(rosterNames(), std::vector<std::string>{"alice"}); // bob's account is not id 8
    const FoundPlayer alice = findPlayer("alice");
    ASSERT_TRUE(alice);
    ASSERT_NE(alice->user, nullptr);
    EXPECT_EQ(alice->user->displayName, "Alice");
    EXPECT_TRUE(alice->ready);
    const SlotColourSet colours = lobbyState().slotColours.snapshot();
    EXPECT_EQ(colours.cards[0].target, (SlotRgb{255.0f, 136.0f, 0.0f}));
    EXPECT_EQ(colours.cards[1].target, SlotJoiningGrey);
    // One request per roster name: alice and bob.
    EXPECT_EQ(service.requestCount("/./php/endpoints/userpublicdata.php"), 2);
}

} // namespace
} // namespace rz
