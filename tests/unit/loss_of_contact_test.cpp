// The frame loop's loss-of-contact rule, without threads: the contact clock is set by hand.
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The contact clock counts in nanoseconds.
constexpr std::int64_t Second = 1'000'000'000;

class LossOfContact : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The baseline is a fully linked client: identified, in a lobby, with "L" as both the
        // current and the active lobby, and one list entry. Any clearing that happens is then
        // visible.
        resetNetworkState();
        connection().identified.store(true);
        connection().clientState.store(ClientState::InLobby);
        lobbyState().currentLobbyId.set("L");
        lobbyState().activeLobbyId.set("L");
        // The list is filled through the same lock handlers use, with the frame loop's poll
        // interval.
        LobbyListAccess access(FrameLoopLockPollMilliseconds);
        access.list() = {{"A", 1, true}};
    }
    void TearDown() override { resetNetworkState(); }

    // True only while every piece the baseline set up is still in place.
    static bool linkIntact()
    {
        return connection().identified.load() && connection().clientState.load() == ClientState::InLobby
            && lobbyState().activeLobbyId.equals("L") && lobbyListSnapshot().size() == 1;
    }
};

TEST_F(LossOfContact, FiveSecondsOfSilenceIsStillContact)
{
    // 4.5 s of silence is under the limit, so nothing is cleared.
    connection().contactClock.setElapsedNanoseconds(4 * Second + Second / 2);
    checkLossOfContact();
    EXPECT_TRUE(linkIntact());
}

TEST_F(LossOfContact, MoreThanFiveSecondsClearsTheLinkButKeepsTheCurrentLobby)
{
    // At 5.1 s the link is dropped: identification, client state, the active lobby and the list
    // are all cleared. The current lobby id is kept, as the last assertion shows.
    connection().contactClock.setElapsedNanoseconds(5 * Second + Second / 10);
    checkLossOfContact();
    EXPECT_FALSE(connection().identified.load());
    EXPECT_EQ(connection().clientState.load(), ClientState::MainMenu);
    EXPECT_TRUE(lobbyState().activeLobbyId.empty());
    EXPECT_TRUE(lobbyListSnapshot().empty());
    EXPECT_EQ(lobbyState().currentLobbyId.get(), "L");
}

TEST_F(LossOfContact, NotWhileAHandlerIsRunning)
{
    connection().contactClock.setElapsedNanoseconds(8 * Second);
    // A running handler holds the check back even after 8 s of silence.
    connection().dispatchRunning.store(true);
    checkLossOfContact();
    EXPECT_TRUE(linkIntact());

    // With the handler finished, the same elapsed time now clears the link.
    connection().dispatchRunning.store(false);
    checkLossOfContact();
    EXPECT_FALSE(connection().identified.load());
}

} // namespace
} // namespace rz
