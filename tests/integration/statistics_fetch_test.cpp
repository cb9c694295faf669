// The global statistics fetched from the practice web service.
#include "online/http_client.hpp"
#include "online/statistics.hpp"
#include "online/text.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(StatisticsFetch, GlobalCountersComeFromThePracticeService)
{
    rz::test::PracticeServer server(18141);
    ::setenv("RZ_WEB_URL", server.webUrl().c_str(), 1);
    const std::string answer = rz::webCall("POST", "./php/endpoints/gearstats.php", "token=&op=3");
    const auto fields = rz::split(answer, ":");
    ASSERT_EQ(fields.size(), 9u) << answer;

    rz::fetchGlobalStatistics();
    EXPECT_TRUE(server.waitForLog("HTTP POST /./php/endpoints/gearstats.php 200", 5000));
    rz::StatisticsRecord record = rz::globalStatistics();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(record[rz::StatisticsCounterKeys[i]].asInt(), rz::toIntLenient(fields[i + 1]))
            << rz::StatisticsCounterKeys[i];
    EXPECT_EQ(record["total-games"].asInt(), rz::toIntLenient(fields[1]) + rz::toIntLenient(fields[2]));
    EXPECT_EQ(record["overall-winrate"].kind, rz::SettingValue::Text);
    EXPECT_NE(record["overall-winrate"].text.find('%'), std::string::npos);

    server.stop();
    rz::fetchGlobalStatistics(); // unreachable: the previous values stay
    EXPECT_EQ(rz::globalStatistics()["total-games"].asInt(), record["total-games"].asInt());
}

} // namespace
