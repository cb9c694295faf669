#include "app/lobby_screen_logic.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LobbyScreenLogic, CountdownRoundsTenthsUpToTheNextSecond)
{
    // Milliseconds are cut down to tenths and then rounded up to a whole second. So 2099 is 20
    // tenths and shows 2, 2100 is 21 tenths and shows 3, and 99 is 0 tenths and shows 0.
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
    // Numbers 3, 11, 1 and 5 go to rorezidoOnly and the rest go to all, each section in the order
    // the numbers arrived.
    const rz::PowerupSections sections = rz::splitPowerups({2, 3, 11, 8, 1, 4, 6, 7, 5});
    EXPECT_EQ(sections.rorezidoOnly, (std::vector<std::uint32_t>{3, 11, 1, 5}));
    EXPECT_EQ(sections.all, (std::vector<std::uint32_t>{2, 8, 4, 6, 7}));
    EXPECT_EQ(rz::powerupIconName(3), "particle/powerup_03");
    EXPECT_EQ(rz::powerupIconName(11), "particle/powerup_11");
}

} // namespace
