// The login by token against the practice web service and against canned answers.
#include "online/login.hpp"
#include "online/startup_login.hpp"
#include "online/user.hpp"
#include "tests/support/fake_web_service.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/sample_images.hpp"
#include "tests/support/test_log.hpp"
#include "tests/support/web_lookups.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using rz::test::FakeWebService;

// Each test gets a headless display before it runs and a log capture that its checks read.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override { rz::test::useHeadlessDisplay(); }
    rz::test::LogCapture log;
};

// A null token becomes an empty optional, the no-token path of logInAtStartup; every failing case
// below expects an empty string back.
std::string runLogin(const char* token)
{
    return rz::logInAtStartup(token ? std::optional<std::string>(token) : std::nullopt);
}

TEST_F(LoginTest, DemoTokenLogsInAndFillsTheLocalUser)
{
    rz::test::PracticeServer server(18101);
    ::setenv("RZ_WEB_URL", server.webUrl().c_str(), 1);

    EXPECT_EQ(runLogin("demo"), "demo");
    EXPECT_TRUE(log.contains("Logged in as Orvane user demo (Demo Pilot)"));
    const rz::User& user = rz::localUser();
    EXPECT_EQ(user.id, 1);
    EXPECT_EQ(user.token, "demo");
    EXPECT_EQ(user.rank, 27);
    EXPECT_EQ(user.realName, "Dana Demo");
    EXPECT_EQ(user.groups, (std::vector<std::string>{"players", "testers"}));
    ASSERT_NE(user.avatar, nullptr);
    // The badge holds the same avatar pointer at once; after waitForWebLookups that texture holds
    // the 128 by 128 picture the practice server served.
    rz::AccountBadge badge = rz::prepareAccountBadge(); // answers at once; picture and colour load meanwhile
    EXPECT_EQ(badge.avatar, user.avatar);
    ASSERT_TRUE(rz::test::waitForWebLookups());
    EXPECT_EQ(user.avatar->getSize(), sf::Vector2u(128, 128));
    EXPECT_TRUE(server.waitForLog("HTTP GET /img/avatars/1 200", 5000));

    // Asked again once the lookups are done, the badge keeps the same avatar and carries the tier
    // colour for rank 27.
    badge = rz::prepareAccountBadge();
    EXPECT_EQ(badge.avatar, user.avatar);
    EXPECT_EQ(badge.rankColour, sf::Color(0xc0, 0xca, 0xd4)); // rank 27's tier colour
}

TEST_F(LoginTest, FailedLoginsRunAsALocalUser)
{
    rz::test::PracticeServer server(18102);
    ::setenv("RZ_WEB_URL", server.webUrl().c_str(), 1);
    FakeWebService oneLine;
    oneLine.setAnswer("/./php/endpoints/stest.php", 200, "id=5\n");
    FakeWebService errorPage;
    errorPage.setAnswer("/./php/endpoints/stest.php", 500, "id=-1\nerror=database down\n");
    // The service is destroyed at the closing brace, so unreachable names the port it listened on,
    // and the case expects the login to fail there.
    int closedPort = 0;
    {
        FakeWebService gone;
        closedPort = gone.port();
    }
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(closedPort) + "/";

    struct Case {
        const char* name;
        std::string url;
    };
    // Four failures: the practice server's empty answer for an unknown token, an answer with only
    // its id line, a 500 status, and a closed port.
    const Case cases[] = {
        {"unknown token: empty answer", server.webUrl()},
        {"one-line answer", oneLine.webUrl()},
        {"error status", errorPage.webUrl()},
        {"unreachable service", unreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Clearing the local user first means the Guest fields checked below come from this login,
        // not from the previous case.
        rz::localUser() = rz::User{};
        ::setenv("RZ_WEB_URL", c.url.c_str(), 1);
        EXPECT_EQ(runLogin("nobody"), "");
        // Each failure logs exactly one "Local user" line and no line containing "Logged in".
        EXPECT_EQ(log.count("Local user"), 1);
        EXPECT_EQ(rz::localUser().id, -1);
        EXPECT_TRUE(rz::localUser().token.empty());
        EXPECT_EQ(rz::localUser().username, "Guest");
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("Logged in"), std::string::npos) << line;
    }
}

TEST_F(LoginTest, WithoutATokenNothingIsAskedAndTheGuestGetsTheDefaultColour)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    service.setAnswer("/./php/endpoints/stest.php", 200, "id=5\nuser=alice\n");
    service.setAnswer("/img/avatars/default.jpg", 200, rz::test::tinyPng());
    EXPECT_EQ(runLogin(nullptr), "");
    EXPECT_EQ(log.count("Local user"), 1);
    // Without a token the login endpoint is never asked, although the service has an answer ready
    // for it.
    EXPECT_EQ(service.requestCount("/./php/endpoints/stest.php"), 0);

    const rz::AccountBadge guestBadge = rz::prepareAccountBadge();
    // A guest badge takes the colour 0,120,255 and the image served at default.jpg, and no rank
    // data is requested.
    EXPECT_EQ(guestBadge.rankColour, sf::Color(0, 120, 255));
    ASSERT_NE(guestBadge.avatar, nullptr);
    ASSERT_TRUE(rz::test::waitForWebLookups());
    EXPECT_EQ(guestBadge.avatar->getSize(), sf::Vector2u(3, 3));
    EXPECT_EQ(service.requestCount("/./php/endpoints/rankdata.php"), 0);
}

TEST_F(LoginTest, TwoLineAnswerSucceedsAndKeepsMissingFields)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    // The answer has two lines and no final newline; the fields it lacks keep their Guest
    // defaults, as displayName and realName show.
    service.setAnswer("/./php/endpoints/stest.php", 200, "id=5\nuser=alice");
    service.setAnswer("/img/avatars/5", 200, rz::test::tinyPng());

    rz::User user;
    EXPECT_TRUE(rz::loginWithToken(user, "tok en&x=1"));
    EXPECT_EQ(user.id, 5);
    EXPECT_EQ(user.username, "alice");
    EXPECT_EQ(user.displayName, "Guest");
    EXPECT_EQ(user.realName, "Guest");
    EXPECT_EQ(user.token, "tok en&x=1");
    ASSERT_NE(user.avatar, nullptr);
    ASSERT_TRUE(rz::test::waitForWebLookups());
    EXPECT_EQ(user.avatar->getSize(), sf::Vector2u(3, 3));
    EXPECT_EQ(service.requestCount("/img/avatars/5"), 1);

    const auto requests = service.requests();
    ASSERT_FALSE(requests.empty());
    // The token's space, ampersand and equals sign come back as one token field holding the raw
    // value, not split into a second field.
    EXPECT_EQ(FakeWebService::formFields(requests[0].body),
              (std::vector<std::pair<std::string, std::string>>{{"token", "tok en&x=1"}}));
}

} // namespace
