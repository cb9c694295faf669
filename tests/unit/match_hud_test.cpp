// The HUD's rules: shown seconds and ticks, the panel tween and dimming, the winner's title, the automatic Ready,
// the start reel's clicks.
#include "match/auto_ready.hpp"
#include "match/countdown_display.hpp"
#include "match/results_screen.hpp"
#include "match/start_screen.hpp"
#include "match/team_panels.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(CountdownDisplay, SecondsRoundUpFromTenthsAndTickOncePerChangeFromFiveToOne)
{
    // lastTickSecond is state shared between calls. Resetting it to -1 makes the first 5 in the
    // table count as new.
    lastTickSecond() = -1;
    // Shown seconds come from tenths rounded up: 5099 is 50 tenths and shows 5, while 5400 is 54
    // tenths and shows 6. A tick is due only when the shown value falls between 5 and 1 and
    // differs from the last one ticked, so the repeated 5s stay silent.
    const struct {
        std::int32_t remaining;
        std::int32_t shown;
        bool ticks;
    } steps[] = {
        {61'999, 62, false}, {7'000, 7, false}, {5'400, 6, false}, {5'099, 5, true}, {5'000, 5, false},
        {4'901, 5, false},   {4'900, 5, false}, {4'899, 5, false}, {4'000, 4, true}, {1'000, 1, true},
        {99, 0, false},      {0, 0, false},     {-5, 0, false},
    };
    for (const auto& step : steps) {
        const std::int32_t shown = shownSeconds(step.remaining);
        EXPECT_EQ(shown, step.shown) << step.remaining;
        EXPECT_EQ(tickDue(shown), step.ticks) << step.remaining;
    }
}

TEST(CountdownDisplay, FiveSecondsTicksWhenItIsNewAndZeroNever)
{
    // 5 differs from the stored 6, so it ticks.
    lastTickSecond() = 6;
    EXPECT_EQ(shownSeconds(5'000), 5);
    EXPECT_TRUE(tickDue(5));
    lastTickSecond() = 1;
    // Zero never ticks, yet it is still recorded, as the next line checks.
    EXPECT_FALSE(tickDue(shownSeconds(0)));
    EXPECT_EQ(lastTickSecond(), 0);
}

TEST(TeamPanels, ColourMovesATwelfthPerFrameAndSnapsNearTheTarget)
{
    PanelColour colour;
    colour.target = {255.0f, 0.0f, 120.0f};
    // Each channel moves a twelfth of its gap, so 120 becomes 10 on the first step. After 200 more
    // frames every channel has snapped to exactly the target.
    stepPanelColour(colour);
    EXPECT_FLOAT_EQ(colour.current[0], 255.0f / 12.0f);
    EXPECT_FLOAT_EQ(colour.current[2], 10.0f);
    for (int frame = 0; frame < 200; ++frame)
        stepPanelColour(colour);
    EXPECT_EQ(colour.current, colour.target);
}

TEST(TeamPanels, EmptyTeamsAndTeamsOutOfLivesAreDimmed)
{
    ArenaSnapshot snapshot;
    PlayerView fireball;
    fireball.name = "f";
    fireball.team = 0;
    PlayerView yellow;
    yellow.name = "y";
    yellow.team = 1;
    yellow.lives = 3;
    PlayerView blueOut;
    blueOut.name = "b";
    blueOut.team = 2;
    blueOut.lives = 0;
    PlayerView secondYellow = yellow;
    secondYellow.name = "y2";
    snapshot.players = {fireball, yellow, blueOut, secondYellow};

    // teamPlayer returns the first record of the team, "y", ahead of "y2".
    EXPECT_EQ(teamPlayer(snapshot, 1)->name, "y"); // the first record of the team
    EXPECT_FALSE(panelEmpty(teamPlayer(snapshot, 1)));
    // A team counts as empty when it has no record, as with team 3, or when its record has no
    // lives left, as with blueOut.
    EXPECT_TRUE(panelEmpty(teamPlayer(snapshot, 2)));
    EXPECT_TRUE(panelEmpty(teamPlayer(snapshot, 3)));
    EXPECT_FLOAT_EQ(stripScale(true), 0.3f);
    EXPECT_FLOAT_EQ(stripScale(false), 0.9f);
    // At least five pip places are drawn, and more when the value exceeds five.
    EXPECT_EQ(pipPlaces(0), 5);
    EXPECT_EQ(pipPlaces(5), 5);
    EXPECT_EQ(pipPlaces(8), 8);
}

TEST(Results, WinnerTitleAndTheWinningSide)
{
    ArenaSnapshot snapshot;
    for (const auto& [name, team] : std::vector<std::pair<std::string, int>>{{"f", 0}, {"y", 1}, {"x", -1}, {"g", 4}}) {
        PlayerView player;
        player.name = name;
        player.team = team;
        snapshot.players.push_back(player);
    }
    // Winner 1 is team 0's side. Winner 2 is every player on team 1 or above, so "y" and "g", but
    // neither team 0 nor the unassigned -1. Any other code gives "NONE" with no players.
    const struct {
        std::uint32_t winner;
        const char* title;
        std::vector<std::string> names;
    } cases[] = {
        {1, "FIREBALL", {"f"}}, {2, "ROREZIDO", {"y", "g"}}, {0, "NONE", {}}, {7, "NONE", {}}, {3, "NONE", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(winnerTitle(c.winner), c.title) << c.winner;
        std::vector<std::string> names;
        for (const PlayerView* player : winningPlayers(snapshot, c.winner))
            names.push_back(player->name);
        EXPECT_EQ(names, c.names) << c.winner;
    }
}

TEST(AutoReady, DueOnceTheReturnTimerRanOutWhileNotReadyInPhaseTwo)
{
    // A timer started at 0 ms has already run out, while the 9-second one is still going at time
    // 1000.
    Countdown running;
    running.start(9.0);
    Countdown ranOut;
    ranOut.startMilliseconds(0);
    const struct {
        const char* what;
        wire::MatchPhase phase;
        std::optional<bool> ready;
        Countdown* timer;
        bool due;
    } cases[] = {
        {"return timer still running", wire::MatchPhase::Running, false, &running, false},
        {"ran out, not ready", wire::MatchPhase::Running, false, &ranOut, true},
        {"ran out, already ready", wire::MatchPhase::Running, true, &ranOut, false},
        {"ran out, no local player", wire::MatchPhase::Running, std::nullopt, &ranOut, false},
        {"lobby phase", wire::MatchPhase::Lobby, false, &ranOut, false},
        {"results phase", wire::MatchPhase::Results, false, &ranOut, false},
    };
    for (const auto& c : cases) {
        AutoReady state;
        // Each case gets a fresh AutoReady, so no earlier send suppresses it.
        EXPECT_EQ(autoReadyDue(state, c.phase, c.ready, *c.timer, 1000), c.due) << c.what;
    }
}

TEST(AutoReady, RepeatsOnlyAfterASecondWithoutConfirmation)
{
    Countdown ranOut;
    ranOut.startMilliseconds(0);
    AutoReady state;
    // The first send is due at once. It then waits 1000 ms, so 10'999 is still too soon and 11'000
    // is due.
    EXPECT_TRUE(autoReadyDue(state, wire::MatchPhase::Running, false, ranOut, 10'000));
    EXPECT_FALSE(autoReadyDue(state, wire::MatchPhase::Running, false, ranOut, 10'016));
    EXPECT_FALSE(autoReadyDue(state, wire::MatchPhase::Running, false, ranOut, 10'999));
    EXPECT_TRUE(autoReadyDue(state, wire::MatchPhase::Running, false, ranOut, 11'000));
    EXPECT_FALSE(autoReadyDue(state, wire::MatchPhase::Running, true, ranOut, 13'000)); // confirmed
    EXPECT_TRUE(autoReadyDue(state, wire::MatchPhase::Running, false, ranOut, 13'001)); // the next round reset: at once
}

TEST(StartReel, ShownFromFourSecondsUpAndClicksEverySeventyTwoUnits)
{
    EXPECT_TRUE(startScreenShown(9'000));
    EXPECT_TRUE(startScreenShown(4'000));
    EXPECT_FALSE(startScreenShown(3'999));
    // reelClicks counts the multiples of 72 crossed between the two distances. From 70 to 220 it
    // crosses 72, 144 and 216, which is 3 clicks.
    EXPECT_EQ(reelClicks(0.0f, 71.9f), 0);
    EXPECT_EQ(reelClicks(71.9f, 72.0f), 1);
    EXPECT_EQ(reelClicks(70.0f, 220.0f), 3);
    EXPECT_GT(reelSpeed(9'000), reelSpeed(4'000));

    // Rolling at the speeds the screen uses, the clicks add up to the distance over 72.
    float travelled = 0.0f;
    std::int32_t clicks = 0;
    // Steps of 16 ms per frame from 9000 down to 4000, the range where the start screen is shown.
    for (std::int32_t left = 9'000; left >= 4'000; left -= 16) {
        const float before = travelled;
        travelled += reelSpeed(left);
        clicks += reelClicks(before, travelled);
    }
    // Consecutive intervals share their boundaries, so every multiple of 72 is counted exactly
    // once and the sum equals the truncated total over 72.
    EXPECT_EQ(clicks, static_cast<std::int32_t>(travelled / 72.0f));
}

} // namespace
} // namespace rz
