// The practice server's SQLite store: seeding, lookups and match statistics.
#include "server/database.hpp"
#include "server/web_answers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the trailing XXXXXX in the string's own buffer and creates that
        // directory, so after the check `pattern` holds the real, unique path that each test's
        // database file is placed under.
        std::string pattern = (std::filesystem::temp_directory_path() / "rz-db-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        path = directory + "/practice.sqlite";
    }
    // remove_all takes away the database file together with anything else SQLite left beside it in
    // the directory.
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::string directory;
    std::string path;
};

// A fresh file is seeded when it is first opened: four human demo accounts whose user names equal
// their tokens, and a set of bots that each account lookup finds again by name and by id.
TEST_F(DatabaseTest, SeedsDemoAccountsAndNamedBotsOnFirstOpen)
{
    rz::server::Database database(path);
    for (const char* token : {"demo", "demo2", "demo3", "demo4"}) {
        const auto account = database.accountByToken(token);
        ASSERT_TRUE(account) << token;
        EXPECT_EQ(account->userName, token);
        EXPECT_FALSE(account->bot);
    }
    EXPECT_FALSE(database.accountByToken("nobody"));
    // An empty token matches no account, even though the seeded bots are stored without a token.
    EXPECT_FALSE(database.accountByToken("")); // bots have no token

    const auto bots = database.botAccounts();
    ASSERT_GE(bots.size(), 20u);
    std::set<std::int32_t> ranks;
    for (const auto& bot : bots) {
        SCOPED_TRACE(bot.userName);
        EXPECT_TRUE(bot.bot);
        EXPECT_GE(bot.id, 0);
        // Every seeded bot id lies in 0 to 65535.
        EXPECT_LT(bot.id, 65536);
        ranks.insert(bot.rank);
        const auto byName = database.accountByUserName(bot.userName);
        ASSERT_TRUE(byName);
        EXPECT_EQ(byName->id, bot.id);
        EXPECT_EQ(database.accountById(bot.id)->displayName, bot.displayName);
        // The client's record splitter treats these specially; seeded values never hold them.
        for (const std::string& value : {bot.userName, bot.displayName, bot.realName, bot.groups, bot.sex})
            EXPECT_EQ(value.find_first_of("\"{}\r\n"), std::string::npos) << value;
        const auto counters = database.statistics(bot.id);
        // Each seeded bot has played at least one game of one kind or the other.
        EXPECT_GT(counters.gearletGames + counters.fireballGames, 0);
    }
    EXPECT_GE(ranks.size(), 5u) << "bots of varied ranks";
}

TEST_F(DatabaseTest, RecordLinesEndWithLineFeedAlone)
{
    rz::server::Database database(path);
    const auto demo = database.accountByToken("demo");
    ASSERT_TRUE(demo);
    // The login record carries the real name, while the public record of the same account leaves
    // it out; both use a lone line feed between lines.
    const std::string lines = rz::server::loginRecordLines(*demo);
    EXPECT_EQ(lines.find('\r'), std::string::npos);
    EXPECT_EQ(lines.back(), '\n');
    EXPECT_NE(lines.find("id=1\n"), std::string::npos);
    EXPECT_NE(lines.find("user=demo\n"), std::string::npos);
    EXPECT_NE(lines.find("real="), std::string::npos);
    EXPECT_EQ(rz::server::publicRecordLines(*demo).find("real="), std::string::npos);
}

TEST_F(DatabaseTest, MatchStatisticsApplyWhollyOrNotAtAll)
{
    rz::server::Database database(path);
    const auto demo = *database.accountByToken("demo");
    const auto before = database.statistics(demo.id);
    const auto globalBefore = database.globalStatistics();

    rz::server::StatisticsDelta win{demo.id, {}};
    win.add.gearletGames = 1;
    win.add.gearletWins = 1;
    win.add.gemsCollected = 3;
    // Account 60000 does not exist, so this delta makes the whole batch fail, and the demo
    // account's counters must stay as they were even though its delta came first.
    rz::server::StatisticsDelta unknown{60000, {}};
    unknown.add.kills = 1;
    EXPECT_FALSE(database.applyMatchStatistics({win, unknown}));
    EXPECT_EQ(database.statistics(demo.id).gearletGames, before.gearletGames);

    EXPECT_TRUE(database.applyMatchStatistics({win}));
    const auto after = database.statistics(demo.id);
    EXPECT_EQ(after.gearletGames, before.gearletGames + 1);
    EXPECT_EQ(after.gearletWins, before.gearletWins + 1);
    EXPECT_EQ(after.gemsCollected, before.gemsCollected + 3);
    EXPECT_EQ(database.globalStatistics().gearletGames, globalBefore.gearletGames + 1);
}

TEST_F(DatabaseTest, CountersSaturateAndSurviveReopening)
{
    // Adding max kills twice would overflow a 32-bit counter; the store clamps at max instead,
    // both for account 1 and for the global sum.
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    {
        rz::server::Database database(path);
        rz::server::StatisticsDelta huge{1, {}};
        huge.add.kills = max;
        ASSERT_TRUE(database.applyMatchStatistics({huge}));
        ASSERT_TRUE(database.applyMatchStatistics({huge}));
        EXPECT_EQ(database.statistics(1).kills, max);
        EXPECT_EQ(database.globalStatistics().kills, max); // the sum saturates too
    }
    // Opening an existing file keeps what it holds: the kills are still at max and there are still
    // exactly 22 bots, so seeding only happens on a new file.
    rz::server::Database reopened(path); // not seeded again: the counters are kept
    EXPECT_EQ(reopened.statistics(1).kills, max);
    EXPECT_EQ(reopened.botAccounts().size(), 22u);
}

TEST_F(DatabaseTest, UnopenableFileThrows)
{
    // The parent directories do not exist, and the constructor reports this by throwing
    // std::runtime_error.
    EXPECT_THROW(rz::server::Database(directory + "/missing/dir/practice.sqlite"), std::runtime_error);
}

} // namespace
