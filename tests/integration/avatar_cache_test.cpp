// Avatars: downloaded once per account number on the web worker, with the default picture as fallback.
#include "online/avatar_cache.hpp"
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
using rz::test::landedAvatar;

// Each test creates textures, so it first switches to a headless display; it also captures the log
// lines the cache writes.
class AvatarCacheTest : public ::testing::Test {
protected:
    void SetUp() override { rz::test::useHeadlessDisplay(); }
    rz::test::LogCapture log;
};

TEST_F(AvatarCacheTest, DownloadsEachAccountOnceAndFallsBackToTheDefault)
{
    // The practice server serves the avatar routes on port 18131, and RZ_WEB_URL points the
    // cache's downloads at it.
    rz::test::PracticeServer server(18131);
    ::setenv("RZ_WEB_URL", server.webUrl().c_str(), 1);

    const sf::Texture* demo = landedAvatar(1);
    EXPECT_EQ(demo->getSize(), sf::Vector2u(128, 128));
    EXPECT_EQ(rz::getAvatar(1), demo);
    // A single download line after two lookups shows the second getAvatar(1) came from the cache.
    EXPECT_EQ(log.count("Avatar not in cache, downloading"), 1);
    EXPECT_EQ(log.count("Downloaded"), 1);

    // Account 60000 has no record, so the service answers 404 and the cache fetches default.jpg
    // instead, as both HTTP log lines show.
    const sf::Texture* missing = landedAvatar(60000);
    EXPECT_NE(missing, demo);
    EXPECT_EQ(missing->getSize(), sf::Vector2u(128, 128)); // the default picture
    EXPECT_TRUE(server.waitForLog("HTTP GET /img/avatars/60000 404", 5000));
    EXPECT_TRUE(server.waitForLog("HTTP GET /img/avatars/default.jpg 200", 5000));

    const sf::Texture* guest = landedAvatar(-1);
    const sf::Texture* zero = landedAvatar(0);
    EXPECT_NE(guest, zero); // account 0 is its own entry
    // The trailing space ends the match at the id, so longer ids starting with 0 do not count;
    // exactly one request is expected.
    EXPECT_TRUE(server.waitForLog("HTTP GET /img/avatars/0 ", 5000));
    EXPECT_EQ(server.countInLog("HTTP GET /img/avatars/0 "), 1);
    // Four cache misses in all: accounts 1, 60000, -1 and 0, one each.
    EXPECT_EQ(log.count("Avatar not in cache, downloading"), 4);
}

TEST_F(AvatarCacheTest, UnreachableServiceCachesAnEmptyTexture)
{
    // Opening and then destroying a fake service yields a port known to have nothing listening.
    int closedPort = 0;
    {
        FakeWebService gone;
        closedPort = gone.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    ::setenv("RZ_WEB_URL", url.c_str(), 1);
    const sf::Texture* avatar = landedAvatar(12);
    // A failed download still ends in a "Downloaded" line and caches a 0x0 texture. The next
    // lookup returns that texture without another attempt.
    EXPECT_EQ(avatar->getSize(), sf::Vector2u(0, 0));
    EXPECT_TRUE(log.contains("Downloaded"));
    EXPECT_EQ(rz::getAvatar(12), avatar);
}

TEST_F(AvatarCacheTest, PicturesDeclaringHugeSizesAreRefused)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    // A PNG declaring 30000x30000 and a body that is not an image both fall back to the default, a
    // 3x3 picture. The default is requested once for each of them.
    service.setAnswer("/img/avatars/8", 200, rz::test::pngDeclaring(30000, 30000));
    service.setAnswer("/img/avatars/9", 200, "<html>oops</html>");
    service.setAnswer("/img/avatars/default.jpg", 200, rz::test::tinyPng());
    EXPECT_EQ(landedAvatar(8)->getSize(), sf::Vector2u(3, 3));
    EXPECT_EQ(landedAvatar(9)->getSize(), sf::Vector2u(3, 3));
    EXPECT_EQ(service.requestCount("/img/avatars/default.jpg"), 2);
}

TEST_F(AvatarCacheTest, MissingPointerIsRepairedOnce)
{
    FakeWebService service;
    ::setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
    service.setAnswer("/img/avatars/4", 200, rz::test::tinyPng());
    rz::User user;
    user.id = 4;
    // user.avatar starts out null and avatarTexture fills it. The second call finds it set, so the
    // repair is logged once and the picture downloaded once.
    const sf::Texture* first = rz::avatarTexture(user);
    EXPECT_EQ(user.avatar, first);
    ASSERT_TRUE(rz::test::waitForWebLookups());
    EXPECT_EQ(rz::avatarTexture(user), first);
    EXPECT_EQ(log.count("Avatar is null..."), 1);
    EXPECT_EQ(service.requestCount("/img/avatars/4"), 1);
}

} // namespace
