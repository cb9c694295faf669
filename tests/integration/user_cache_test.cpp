// Other players' profiles and rank colours: fetched once per name or key, shared, never throwing.
#include "online/rank_colour.hpp"
#include "online/user_cache.hpp"
#include "tests/support/fake_web_service.hpp"
#include "tests/support/headless_display.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/test_log.hpp"
#include "tests/support/web_lookups.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using rz::test::FakeWebService;
using rz::test::landedRankColour;
using rz::test::landedUser;

// Profiles build avatar textures, so each test needs a display; the capture lets tests count cache
// log lines.
class UserCacheTest : public ::testing::Test {
protected:
    void SetUp() override { rz::test::useHeadlessDisplay(); }
    rz::test::LogCapture log;
};

TEST_F(UserCacheTest, FetchesPublicProfilesFromThePracticeService)
{
    rz::test::PracticeServer server(18111);
    ::setenv("RZ_WEB_URL", server.webUrl().c_str(), 1);

    // landedUser waits for the lookup to finish, whereas getUser may answer with the default
    // record while it loads.
    const auto quorra = landedUser("quorra");
    EXPECT_EQ(quorra->id, 201);
    EXPECT_EQ(quorra->displayName, "Quorra of the Forge");
    EXPECT_EQ(quorra->rank, 34);
    EXPECT_EQ(quorra->realName, "Guest"); // only the login reads "real"
    ASSERT_NE(quorra->avatar, nullptr);
    EXPECT_EQ(quorra->avatar->getSize(), sf::Vector2u(128, 128));
    // The same shared pointer: asking again hits the cache.
    EXPECT_EQ(rz::getUser("quorra"), quorra);

    // The name travels form-encoded: "demo&x=1" is no account, while "demo" is.
    EXPECT_EQ(landedUser("demo&x=1")->id, -1);
    EXPECT_EQ(landedUser("demo")->id, 1);

    // Colours are cached per rank and username together.
    const sf::Color gold = landedRankColour(quorra->rank, quorra->username);
    EXPECT_EQ(gold, sf::Color(255, 180, 0));
    EXPECT_EQ(rz::getRankColour(34, "quorra"), gold);
    // The key joins rank, username and the index 3 the request sends; logged once, so the second
    // call came from the cache.
    EXPECT_EQ(log.count("Updating rank color cache for '34::quorra::3'"), 1);
}

TEST_F(UserCacheTest, OneRequestPerNameWhenTwoThreadsAskAtOnce)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    // The stall keeps the first lookup pending while the second thread asks.
    service.setAnswer("/./php/endpoints/userpublicdata.php", 200, "id=7\nuser=alice\ndisp=Alice\n", 400);
    service.setAnswer("/img/avatars/7", 404, "");

    std::shared_ptr<const rz::User> first, second;
    std::thread packetThread([&] { first = rz::getUser("alice"); });
    std::thread frameLoop([&] { second = rz::getUser("alice"); });
    packetThread.join();
    frameLoop.join();
    // Equal pointers: one shared default record, not two.
    EXPECT_EQ(first, second); // both the default record while it loads
    first = landedUser("alice");
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(service.requestCount("/./php/endpoints/userpublicdata.php"), 1);
    for (const FakeWebService::Request& request : service.requests()) {
        if (request.target == "/./php/endpoints/userpublicdata.php") {
            // The name goes as a form field next to an empty token.
            EXPECT_EQ(FakeWebService::formFields(request.body),
                      (std::vector<std::pair<std::string, std::string>>{{"token", ""}, {"username", "alice"}}));
        }
    }
    // Avatar 7 is missing: one try, then the default picture, and one texture for the run.
    EXPECT_EQ(service.requestCount("/img/avatars/7"), 1);
    // The default picture is one texture, reused by later lookups of the same name.
    EXPECT_EQ(rz::getUser("alice")->avatar, first->avatar);
}

TEST_F(UserCacheTest, FailedLookupsShareOneDefaultRecord)
{
    FakeWebService service; // answers every profile with an empty body
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    const auto ghost = landedUser("ghost");
    const auto phantom = landedUser("phantom");
    EXPECT_EQ(ghost, phantom);
    EXPECT_EQ(ghost->id, -1);
    EXPECT_EQ(ghost->username, "Guest");
    EXPECT_NE(ghost->avatar, nullptr);
    EXPECT_EQ(rz::getUser("ghost"), ghost);
    // Two names, two requests; asking for ghost again was answered from the cache.
    EXPECT_EQ(service.requestCount("/./php/endpoints/userpublicdata.php"), 2); // cached, not retried
}

TEST_F(UserCacheTest, BadValuesInAProfileNeverThrow)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    // id is not a number and rank is too large; each falls back (-1 and 0) without throwing, while
    // user still applies.
    service.setAnswer("/./php/endpoints/userpublicdata.php", 200, "id=abc\nrank=99999999999\nuser=odd\n");
    std::shared_ptr<const rz::User> odd;
    ASSERT_NO_THROW(odd = landedUser("odd"));
    EXPECT_EQ(odd->id, -1);
    EXPECT_EQ(odd->rank, 0);
    EXPECT_EQ(odd->username, "odd");
}

TEST_F(UserCacheTest, RankColourKeysDifferByRankNameAndCase)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    const char* target = "/./php/endpoints/rankdata.php";
    service.setAnswer(target, 200, "#f80");
    EXPECT_EQ(landedRankColour(3, "bob"), sf::Color(255, 136, 0));
    EXPECT_EQ(landedRankColour(3, "carol"), sf::Color(255, 136, 0));
    EXPECT_EQ(landedRankColour(3, "Bob"), sf::Color(255, 136, 0));
    EXPECT_EQ(landedRankColour(3, "bob"), sf::Color(255, 136, 0));
    // Four calls, three requests: bob, carol and Bob are distinct keys, so case counts, and the
    // second bob is cached.
    EXPECT_EQ(service.requestCount(target), 3);
    EXPECT_EQ(FakeWebService::formFields(service.requests().at(0).body),
              (std::vector<std::pair<std::string, std::string>>{
                  {"token", ""}, {"rank", "3"}, {"name", "bob"}, {"index", "3"}}));

    service.setAnswer(target, 500, "#00ff00");
    // A status of 500 ignores the body's colour and gives this fallback.
    EXPECT_EQ(landedRankColour(4, "bob"), sf::Color(170, 0, 0)); // an error page is no colour
    // The key is logged even when the answer is unusable.
    EXPECT_TRUE(log.contains("Updating rank color cache for '4::bob::3'"));
}

} // namespace
