#include "net/lobby_screen_logic.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LobbyScreenLogic, CountdownRoundsTenthsUpToTheNextSecond)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {2350, 3}, {2050, 2}, {2099, 2}, {2100, 3}, {10000, 10}, {9999, 10}, {99, 0}, {100, 1}, {0, 0},
    };
    for (const auto& [remaining, shown] : cases)
        EXPECT_EQ(rz::lobbyCountdownSeconds(remaining), shown) << remaining << " ms";
}

TEST(LobbyScreenLogic, RuleLabels)
{
    EXPECT_EQ(rz::gameModeLabel(512), "Classic");
    EXPECT_EQ(rz::gameModeLabel(513), "Treasury");
    EXPECT_EQ(rz::gameModeLabel(256), "???"); // nothing received yet
    EXPECT_EQ(rz::gameModeLabel(0), "???");
    EXPECT_EQ(rz::queueTypeLabel(768), "Casual");
    EXPECT_EQ(rz::queueTypeLabel(769), "Ranked");
    EXPECT_EQ(rz::queueTypeLabel(770), "???");
}

TEST(LobbyScreenLogic, PowerupsSplitIntoTheirSectionsInOrder)
{
    const rz::PowerupSections sections = rz::splitPowerups({2, 3, 11, 8, 1, 4, 6, 7, 5});
    EXPECT_EQ(sections.rorezidoOnly, (std::vector<std::uint32_t>{3, 11, 1, 5}));
    EXPECT_EQ(sections.all, (std::vector<std::uint32_t>{2, 8, 4, 6, 7}));
    EXPECT_EQ(rz::powerupIconName(3), "particle/powerup_03");
    EXPECT_EQ(rz::powerupIconName(11), "particle/powerup_11");
}

TEST(LobbyScreenLogic, ColoursFadeATwelfthAStepAndSnap)
{
    EXPECT_FLOAT_EQ(rz::fadeStep(0.0f, 120.0f), 10.0f);
    EXPECT_FLOAT_EQ(rz::fadeStep(240.0f, 0.0f), 220.0f);
    EXPECT_FLOAT_EQ(rz::fadeStep(139.9f, 140.0f), 139.9f + 0.1f / 12.0f);
    EXPECT_EQ(rz::fadeStep(139.995f, 140.0f), 140.0f); // within 0.01 after the step: exactly there
    float colour = 0.0f;
    int steps = 0;
    while (colour != 140.0f && steps < 1000) {
        colour = rz::fadeStep(colour, 140.0f);
        ++steps;
    }
    EXPECT_EQ(colour, 140.0f); // reaches the target exactly, in finitely many frames
    EXPECT_LT(steps, 150);
}

} // namespace
