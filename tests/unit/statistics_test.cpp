// The statistics records: counters from the server's message, the global answer, derived values.
#include "protocol/wire.hpp"
#include "online/statistics.hpp"
#include "online/user.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a record holding only the four raw game and win counters, which setNumber takes as
// floats.
rz::StatisticsRecord recordOf(std::int32_t gearletGames, std::int32_t fireballGames, std::int32_t gearletWins,
                              std::int32_t fireballWins)
{
    rz::StatisticsRecord record;
    record["gearlet_games"].setNumber(static_cast<float>(gearletGames));
    record["fireball_games"].setNumber(static_cast<float>(fireballGames));
    record["gearlet_wins"].setNumber(static_cast<float>(gearletWins));
    record["fireball_wins"].setNumber(static_cast<float>(fireballWins));
    return record;
}

// Encodes the counters as consecutive 32-bit integers, the layout receiveStatistics reads.
std::vector<std::uint8_t> statisticsBody(std::initializer_list<std::int32_t> counters)
{
    rz::wire::Writer writer;
    for (std::int32_t counter : counters)
        writer.i32(counter);
    return writer.bytes();
}

TEST(Statistics, DerivesTotalsAndTruncatedWinRates)
{
    rz::StatisticsRecord record = recordOf(3, 1, 2, 0);
    rz::computeDerivedStatistics(record);
    // The totals are stored as numbers. Each win rate is text with two decimals, cut rather than
    // rounded, so 2 wins of 3 gives 66.66 and not 66.67.
    EXPECT_EQ(record["total-games"].asInt(), 4);
    EXPECT_EQ(record["total-wins"].asInt(), 2);
    EXPECT_EQ(record["total-games"].kind, rz::SettingValue::Number);
    EXPECT_TRUE(record["overall-winrate"].equalsText("50.00%"));
    EXPECT_TRUE(record["gearlet-winrate"].equalsText("66.66%"));
    EXPECT_TRUE(record["fireball-winrate"].equalsText("0.00%"));
    // The text value still reads as a float, with the number taken from its text.
    EXPECT_FLOAT_EQ(record["gearlet-winrate"].asFloat(), 66.66f);
}

TEST(Statistics, WinRatesWithoutGamesAreNotAvailable)
{
    rz::StatisticsRecord record = recordOf(5, 0, 5, 0);
    rz::computeDerivedStatistics(record);
    // A category with no games reads N/A rather than dividing by zero. An empty record counts
    // every counter as zero.
    EXPECT_TRUE(record["fireball-winrate"].equalsText("N/A"));
    EXPECT_TRUE(record["gearlet-winrate"].equalsText("100.00%"));

    rz::StatisticsRecord empty;
    rz::computeDerivedStatistics(empty);
    EXPECT_TRUE(empty["overall-winrate"].equalsText("N/A"));
    EXPECT_EQ(empty["total-games"].asInt(), 0);
}

TEST(Statistics, HugeCountersSaturateInsteadOfOverflowing)
{
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    rz::StatisticsRecord record = recordOf(max, max, max, max);
    rz::computeDerivedStatistics(record);
    // Adding two maximum counters would overflow int32, so the total stops at the maximum.
    EXPECT_EQ(record["total-games"].asInt(), max);

    // 10^8 wins over one game: the rate does not fit the conversion; it is clamped, not undefined.
    EXPECT_EQ(rz::winRateText(1.0e8f, 1, 1.0f), "2147483647.00%");
    EXPECT_EQ(rz::winRateText(7.05f, 100, 100.0f), "7.05%");
    // One win in three is 33.333..., and the cut to two decimals gives 33.33.
    EXPECT_EQ(rz::winRateText(1.0f, 3, 3.0f), "33.33%");
}

TEST(Statistics, MessageFillsThePlayerRecord)
{
    // The counters in order are gearlet games, fireball games, gearlet wins, fireball wins, kills,
    // gems collected and one more counter, with deaths last.
    const auto bytes = statisticsBody({3, 1, 2, 0, 9, 14, 6, 4});
    rz::wire::Reader reader(bytes);
    rz::receiveStatistics(reader);
    rz::StatisticsRecord record = rz::playerStatistics();
    EXPECT_EQ(record["kills"].asText(), "9");
    EXPECT_EQ(record["gems_collected"].asInt(), 14);
    EXPECT_EQ(record["deaths"].asInt(), 4);
    EXPECT_TRUE(record["gearlet-winrate"].equalsText("66.66%"));
}

TEST(Statistics, ShortMessageLeavesMissingCountersAtZero)
{
    // The reader runs out after three counters. Each missing counter is still stored as the number
    // 0, and the derived values are computed from the rest.
    const auto bytes = statisticsBody({8, 2, 4});
    rz::wire::Reader reader(bytes);
    rz::receiveStatistics(reader);
    rz::StatisticsRecord record = rz::playerStatistics();
    EXPECT_EQ(record["gearlet_wins"].asInt(), 4);
    EXPECT_EQ(record["fireball_wins"].asInt(), 0);
    EXPECT_EQ(record["deaths"].kind, rz::SettingValue::Number);
    EXPECT_TRUE(record["fireball-winrate"].equalsText("0.00%"));
}

TEST(Statistics, GlobalAnswerNeedsExactlyNineFields)
{
    // The answer is split on colons. global plus eight counters in message order make nine fields;
    // eight fields, ten fields or an empty string are refused and leave the record empty.
    rz::loadGlobalStatistics("global:1:2:3:4:5:6:7");     // 8 fields
    rz::loadGlobalStatistics("global:1:2:3:4:5:6:7:8:9"); // 10 fields
    rz::loadGlobalStatistics("");
    EXPECT_TRUE(rz::globalStatistics().empty());

    // Spaces and the trailing newline are trimmed from fields, and x reads as 0. Four fireball
    // games with one win give 25.00%.
    rz::loadGlobalStatistics("global:10: 4 :x:1:5:6:7:8\n");
    rz::StatisticsRecord record = rz::globalStatistics();
    EXPECT_EQ(record["gearlet_games"].asInt(), 10);
    EXPECT_EQ(record["fireball_games"].asInt(), 4);
    EXPECT_EQ(record["gearlet_wins"].asInt(), 0); // not a number
    EXPECT_EQ(record["deaths"].asInt(), 8);
    EXPECT_TRUE(record["fireball-winrate"].equalsText("25.00%"));

    // A refused answer after a good one keeps the earlier values rather than clearing them.
    rz::loadGlobalStatistics("global:1:2:3:4:5:6:7:8:9"); // rejected: the previous values stay
    EXPECT_EQ(rz::globalStatistics()["gearlet_games"].asInt(), 10);

    // A rejected answer leaves the lock free: a message right after is applied at once.
    const auto bytes = statisticsBody({1, 1, 1, 1, 0, 0, 0, 0});
    rz::wire::Reader reader(bytes);
    rz::receiveStatistics(reader);
    EXPECT_TRUE(rz::playerStatistics()["overall-winrate"].equalsText("100.00%"));
}

TEST(Statistics, OnlyTheLocalAccountIsApplied)
{
    rz::localUser().id = -1;
    // isLocalAccount compares the 64-bit account with the local id extended by its sign. An id of
    // -1 therefore matches all 64 bits set, but not a 32-bit all-ones value.
    EXPECT_TRUE(rz::isLocalAccount(0xFFFFFFFFFFFFFFFFull)); // -1 extended with its sign
    EXPECT_FALSE(rz::isLocalAccount(0xFFFFFFFFull));
    rz::localUser().id = 5;
    EXPECT_TRUE(rz::isLocalAccount(5));
    EXPECT_FALSE(rz::isLocalAccount(6));
    rz::localUser().id = -1;
}

} // namespace

#include "net/dispatch.hpp"

namespace {

TEST(StatisticsMessage, DispatcherAppliesOnlyTheLocalAccount)
{
    const auto dispatchStats = [](std::uint64_t account, std::int32_t kills) {
        rz::wire::Writer writer;
        writer.u64(account).i32(2).i32(2).i32(1).i32(1).i32(kills).i32(0).i32(0).i32(0);
        rz::wire::Reader reader(writer.bytes());
        // For PlayerStats, dispatch reads a 64-bit account before the eight counters. The counters
        // are applied only when isLocalAccount accepts that account.
        rz::dispatch(rz::wire::PlayerStats, reader);
    };
    rz::localUser().id = 42;
    dispatchStats(43, 5);
    // The message for account 43 left the player record as it was.
    EXPECT_TRUE(rz::playerStatistics().empty());
    dispatchStats(42, 7);
    EXPECT_EQ(rz::playerStatistics()["kills"].asInt(), 7);
    // Two games and one win of each kind make 2 wins in 4 games, which is 50.00%.
    EXPECT_TRUE(rz::playerStatistics()["overall-winrate"].equalsText("50.00%"));

    rz::localUser().id = -1; // a guest's statistics arrive as account 2^64 - 1
    dispatchStats(0xFFFFFFFFFFFFFFFFull, 9);
    EXPECT_EQ(rz::playerStatistics()["kills"].asInt(), 9);
    dispatchStats(0xFFFFFFFFull, 11);
    // The 32-bit all-ones account is not -1 as a 64-bit value, so kills stay at 9.
    EXPECT_EQ(rz::playerStatistics()["kills"].asInt(), 9);
}

} // namespace
