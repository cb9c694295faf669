// The global statistics fetched from the practice web service.
#include "online/http_client.hpp"
#include "online/statistics.hpp"
#include "online/text.hpp"
#include "tests/support/fake_web_service.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/web_lookups.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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

// The statistics screen's request: answered at once, then Loaded or Unavailable as the answer lands.
TEST(StatisticsFetch, EachVisitLoadsInTheBackgroundAndAFailedAnswerIsUnavailable)
{
    using rz::GlobalStatisticsState;
    using rz::test::FakeWebService;
    const char* target = "/./php/endpoints/gearstats.php";
    FakeWebService service;
    int closedPort = 0;
    {
        FakeWebService gone;
        closedPort = gone.port();
    }
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool reachable;
        GlobalStatisticsState landed;
        int totalGames; // what the record holds afterwards: a failed answer keeps the previous values
    };
    const Case cases[] = {
        {"good answer", 200, "global:3:1:2:0:5:6:7:8", true, GlobalStatisticsState::Loaded, 4},
        {"error status", 500, "global:9:9:9:9:9:9:9:9", true, GlobalStatisticsState::Unavailable, 4},
        {"eight fields", 200, "global:1:2:3:4:5:6:7", true, GlobalStatisticsState::Unavailable, 4},
        {"empty answer", 200, "", true, GlobalStatisticsState::Unavailable, 4},
        {"refused connection", 200, "", false, GlobalStatisticsState::Unavailable, 4},
        {"good answer again", 200, "global:10:10:0:0:0:0:0:0", true, GlobalStatisticsState::Loaded, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.setAnswer(target, c.status, c.body);
        const std::string url = c.reachable ? service.webUrl() : "http://127.0.0.1:" + std::to_string(closedPort) + "/";
        ::setenv("RZ_WEB_URL", url.c_str(), 1);
        rz::requestGlobalStatistics();
        ASSERT_TRUE(rz::test::waitForWebLookups());
        EXPECT_EQ(rz::globalStatisticsState(), c.landed);
        EXPECT_EQ(rz::globalStatistics()["total-games"].asInt(), c.totalGames);
    }

    // A stalled answer: the request returns while it loads, and a later visit's answer is the one that counts.
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    service.setAnswer(target, 200, "global:1:1:1:1:1:1:1:1", 3000);
    const int asked = service.requestCount(target);
    rz::requestGlobalStatistics();
    EXPECT_EQ(rz::globalStatisticsState(), GlobalStatisticsState::Loading);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (service.requestCount(target) == asked && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(service.requestCount(target), asked); // the first visit's request has its stalled answer
    service.setAnswer(target, 500, "");
    rz::requestGlobalStatistics(); // the second visit fails at once; the first visit's late answer does not count
    ASSERT_TRUE(rz::test::waitForWebLookups());
    EXPECT_EQ(rz::globalStatisticsState(), GlobalStatisticsState::Unavailable);
    EXPECT_EQ(rz::globalStatistics()["total-games"].asInt(), 2); // the record itself takes every good answer
}

} // namespace
