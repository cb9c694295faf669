// Every web call ends within its bounds, whatever the service does, and only 2xx answers count.
#include "online/endpoint.hpp"
#include "online/http_client.hpp"
#include "tests/support/fake_web_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using rz::test::FakeWebService;
using Clock = std::chrono::steady_clock;

// Generous slack over each bound: two shared, noisy cores.
constexpr auto Slack = std::chrono::milliseconds(2500);

// Measures from before the Endpoint is built until send returns, so building the request counts
// toward the bound too. The token is empty, and each test points RZ_WEB_URL at its own service
// before calling.
std::string timedSend(std::chrono::milliseconds& elapsed)
{
    const auto start = Clock::now();
    rz::Endpoint endpoint("userpublicdata");
    endpoint.setParams({{"username", "alice"}});
    std::string answer = endpoint.send(std::string());
    elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return answer;
}

TEST(WebCallBounds, ServiceThatNeverAnswersCountsAsEmptyWithinTheCallBound)
{
    FakeWebService silent(FakeWebService::Behaviour::NeverAnswer);
    ::setenv("RZ_WEB_URL", silent.webUrl().c_str(), 1);
    std::chrono::milliseconds elapsed{};
    EXPECT_EQ(timedSend(elapsed), "");
    // The call must wait out nearly the whole bound, with 100 ms of tolerance below. Ending much
    // earlier would mean a shorter timeout than the one configured.
    EXPECT_GE(elapsed, std::chrono::milliseconds(rz::webCallLimits().callMilliseconds - 100));
    EXPECT_LT(elapsed, std::chrono::milliseconds(rz::webCallLimits().callMilliseconds) + Slack);
    // Exactly one request: a silent service is not retried. The target is the base URL "/"
    // followed by the relative endpoint path, and the "./" is kept as sent.
    EXPECT_EQ(silent.requestCount("/./php/endpoints/userpublicdata.php"), 1);
}

TEST(WebCallBounds, TrickleOfOneByteASecondEndsWithinTheCallBound)
{
    FakeWebService trickle(FakeWebService::Behaviour::TrickleBytes);
    ::setenv("RZ_WEB_URL", trickle.webUrl().c_str(), 1);
    std::chrono::milliseconds elapsed{};
    // Bytes keep arriving here, yet the call still ends within the call bound. So the bound covers
    // the whole call and is not reset by each byte received.
    EXPECT_EQ(timedSend(elapsed), "");
    EXPECT_LT(elapsed, std::chrono::milliseconds(rz::webCallLimits().callMilliseconds) + Slack);
}

TEST(WebCallBounds, HugeBodyIsDroppedAtTheCap)
{
    FakeWebService endless(FakeWebService::Behaviour::EndlessBody);
    ::setenv("RZ_WEB_URL", endless.webUrl().c_str(), 1);
    std::chrono::milliseconds elapsed{};
    EXPECT_EQ(timedSend(elapsed), "");
    EXPECT_LT(elapsed, std::chrono::milliseconds(rz::webCallLimits().callMilliseconds) + Slack);

    // A declared length over the cap is refused before reading it.
    FakeWebService declared;
    // A body one byte over maxBodyBytes gives an empty answer, not a truncated one.
    declared.setAnswer("/./php/endpoints/userpublicdata.php", 200,
                       std::string(rz::webCallLimits().maxBodyBytes + 1, 'x'));
    ::setenv("RZ_WEB_URL", declared.webUrl().c_str(), 1);
    EXPECT_EQ(timedSend(elapsed), "");
    // The same service then answers with a 100000-byte body. The test expects it back whole, so it
    // requires the cap to be above 100000 bytes.
    declared.setAnswer("/./php/endpoints/userpublicdata.php", 200, std::string(100000, 'y'));
    EXPECT_EQ(timedSend(elapsed).size(), 100000u);
}

TEST(WebCallBounds, ShortenedBoundsAreHonoured)
{
    // Assigning through webCallLimits() changes the bound used by later calls. With 1500 ms, the
    // accepted window is 1400 ms up to 4000 ms (1500 plus the 2500 ms Slack).
    rz::webCallLimits().callMilliseconds = 1500;
    FakeWebService silent(FakeWebService::Behaviour::NeverAnswer);
    ::setenv("RZ_WEB_URL", silent.webUrl().c_str(), 1);
    std::chrono::milliseconds elapsed{};
    EXPECT_EQ(timedSend(elapsed), "");
    EXPECT_GE(elapsed, std::chrono::milliseconds(1400));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500) + Slack);
}

TEST(WebCallBounds, UnreachableServiceIsAnEmptyAnswer)
{
    // Nothing listens on this port (bound and closed again just now).
    int port = 0;
    {
        FakeWebService gone;
        port = gone.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    ::setenv("RZ_WEB_URL", url.c_str(), 1);
    std::chrono::milliseconds elapsed{};
    EXPECT_EQ(timedSend(elapsed), "");
    // A refused connection is held to the connect bound, not the longer call bound.
    EXPECT_LT(elapsed, std::chrono::milliseconds(rz::webCallLimits().connectMilliseconds) + Slack);

    ::setenv("RZ_WEB_URL", "not a url://", 1);
    // A URL that cannot be parsed also yields an empty answer rather than failing the call.
    EXPECT_EQ(timedSend(elapsed), "");
}

TEST(WebCallBounds, OnlySuccessfulStatusesCount)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    const char* target = "/./php/endpoints/userpublicdata.php";
    std::chrono::milliseconds elapsed{};
    // None of these statuses is 2xx, among them a redirect and 199 just below the range. The body
    // looks like a valid answer but must still be dropped.
    for (int status : {404, 500, 302, 199}) {
        service.setAnswer(target, status, "id=-1\nuser=error page\n");
        EXPECT_EQ(timedSend(elapsed), "") << status;
    }
    // 204 is a success with no body, so its answer is empty as well.
    service.setAnswer(target, 204, "");
    EXPECT_EQ(timedSend(elapsed), "");
    service.setAnswer(target, 200, "id=9\n");
    EXPECT_EQ(timedSend(elapsed), "id=9\n");
}

TEST(WebCallBounds, FormValuesReachTheServiceWhole)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    rz::Endpoint endpoint("rankdata");
    // These values contain & and =, so they must be form-encoded for formFields to split them back
    // exactly. The expected order puts the token first, then the params as given.
    endpoint.setParams({{"rank", "3"}, {"name", "tom & jerry=friends"}, {"index", "3"}});
    endpoint.send("to&ken");
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/./php/endpoints/rankdata.php");
    const auto fields = FakeWebService::formFields(requests[0].body);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"token", "to&ken"}, {"rank", "3"}, {"name", "tom & jerry=friends"}, {"index", "3"}};
    EXPECT_EQ(fields, expected);
}

TEST(WebCallBounds, BaseUrlPortAndPathAreUsed)
{
    FakeWebService service;
    // The base URL carries a path, and the endpoint path is appended to it unnormalised, giving
    // "/orvane/./php/endpoints/gearstats.php".
    const std::string url = "http://127.0.0.1:" + std::to_string(service.port()) + "/orvane/";
    ::setenv("RZ_WEB_URL", url.c_str(), 1);
    service.setAnswer("/orvane/./php/endpoints/gearstats.php", 200, "global:1:2:3:4:5:6:7:8");
    rz::Endpoint endpoint("gearstats");
    endpoint.setParams({{"op", "3"}});
    EXPECT_EQ(endpoint.send(std::string()), "global:1:2:3:4:5:6:7:8");
    // An empty token is still sent, as "token=", ahead of the params.
    EXPECT_EQ(service.requests().at(0).body, "token=&op=3");
}

} // namespace
