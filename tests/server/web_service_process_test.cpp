// The practice web service as a process on loopback: endpoints, pictures, logging and shutdown.
#include "online/http_client.hpp"
#include "server/database.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using rz::test::PracticeServer;

// Parses the server's web URL on every call, so one helper works for any PracticeServer port.
rz::HttpResult post(const PracticeServer& server, const std::string& target, const std::string& body)
{
    return rz::httpRequest(rz::parseWebAddress(server.webUrl()), "POST", target, body);
}

rz::HttpResult get(const PracticeServer& server, const std::string& target)
{
    return rz::httpRequest(rz::parseWebAddress(server.webUrl()), "GET", target, std::string());
}

// Each test uses its own port (18151 to 18157), so two live servers never collide.
TEST(PracticeWebService, AnswersTheEndpointsUnderBothPathSpellings)
{
    PracticeServer server(18151);
    // The "/./" spelling must reach the same handlers as the plain path, so the loop runs every
    // check under both prefixes.
    for (const char* prefix : {"/php/endpoints/", "/./php/endpoints/"}) {
        SCOPED_TRACE(prefix);
        const std::string base = prefix;
        const auto login = post(server, base + "stest.php", "token=demo");
        EXPECT_EQ(login.status, 200);
        EXPECT_EQ(login.body,
                  "id=1\nrank=27\nuser=demo\ndisp=Demo Pilot\nreal=Dana Demo\nsex=0\ngrps=players,testers\n");
        // An unknown token gets an empty body, not an error status.
        EXPECT_EQ(post(server, base + "stest.php", "token=nobody").body, "");

        const auto profile = post(server, base + "userpublicdata.php", "token=&username=quorra");
        EXPECT_NE(profile.body.find("user=quorra\n"), std::string::npos);
        // The public profile names the user but must leave out the "real=" field that the login
        // answer carries.
        EXPECT_EQ(profile.body.find("real="), std::string::npos);

        EXPECT_EQ(post(server, base + "rankdata.php", "token=&rank=34&name=quorra&index=3").body, "#ffb400");
        // Even rank 0 gets a colour of seven characters, a '#' and six more, as "#ffb400" has for
        // rank 34.
        EXPECT_EQ(post(server, base + "rankdata.php", "token=&rank=0&name=x&index=3").body.size(), 7u);

        const auto global = post(server, base + "gearstats.php", "token=&op=3");
        EXPECT_EQ(global.body.rfind("global:", 0), 0u);
        // Eight colons in one line, with no newline, means a single "global:" record made of
        // several fields.
        EXPECT_EQ(std::count(global.body.begin(), global.body.end(), ':'), 8);
        EXPECT_EQ(global.body.find('\n'), std::string::npos);
    }
    // These two run once, after the loop, and only under the plain prefix: an unknown script and
    // an unsupported op both give 404.
    EXPECT_EQ(post(server, "/php/endpoints/nothing.php", "token=").status, 404);
    EXPECT_EQ(post(server, "/php/endpoints/gearstats.php", "token=&op=2").status, 404);
}

TEST(PracticeWebService, DecodesFormFields)
{
    PracticeServer server(18152);
    // "demo" followed by an encoded "&x=1" is one value, so no account of that name.
    EXPECT_EQ(post(server, "/php/endpoints/userpublicdata.php", "token=&username=demo%26x%3D1").body, "");
    // The percent-encoded name must decode to the demo account, whose profile has id=1.
    EXPECT_NE(post(server, "/php/endpoints/userpublicdata.php", "token=&username=d%65mo").body.find("id=1\n"),
              std::string::npos);
    EXPECT_NE(post(server, "/php/endpoints/stest.php", "token=%64emo3").body.find("user=demo3\n"), std::string::npos);
}

TEST(PracticeWebService, ServesADistinctEmblemPerAccountAndADefaultPicture)
{
    PracticeServer server(18153);
    const auto first = get(server, "/img/avatars/1");
    const auto second = get(server, "/img/avatars/2");
    const auto bot = get(server, "/img/avatars/200");
    const auto fallback = get(server, "/img/avatars/default.jpg");
    // The eight-byte PNG file signature, built with an explicit length so the whole byte sequence
    // is used.
    const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);
    for (const auto* picture : {&first, &second, &bot, &fallback}) {
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->body.rfind(pngSignature, 0), 0u);
    }
    EXPECT_NE(first.body, second.body);
    EXPECT_NE(first.body, fallback.body);
    // A second request must give the same bytes, so the picture is derived from the account and
    // not drawn at random.
    EXPECT_EQ(get(server, "/img/avatars/1").body, first.body); // the same picture every time

    // Out-of-range, non-numeric and negative ids, like unknown paths, all give 404.
    EXPECT_EQ(get(server, "/img/avatars/60000").status, 404);
    EXPECT_EQ(get(server, "/img/avatars/abc").status, 404);
    EXPECT_EQ(get(server, "/img/avatars/-1").status, 404);
    EXPECT_EQ(get(server, "/unknown").status, 404);
}

TEST(PracticeWebService, LogsEveryRequestAndEndsPromptlyOnSigterm)
{
    PracticeServer server(18154);
    post(server, "/./php/endpoints/stest.php", "token=demo");
    get(server, "/img/avatars/77777");
    EXPECT_TRUE(server.waitForLog("HTTP POST /./php/endpoints/stest.php 200", 5000)) << server.log();
    EXPECT_TRUE(server.waitForLog("HTTP GET /img/avatars/77777 404", 5000)) << server.log();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.stop(3000), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_NE(server.log().find("Web service stopped"), std::string::npos);
}

TEST(PracticeWebService, KeepsItsDatabaseAcrossRestarts)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rz-kept-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in pattern in place, so pattern becomes the new directory's
    // path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string databasePath = pattern + "/kept.sqlite";
    std::string firstAnswer;
    {
        PracticeServer server(18155, {}, databasePath);
        firstAnswer = post(server, "/php/endpoints/gearstats.php", "token=&op=3").body;
    }
    {
        rz::server::Database database(databasePath);
        rz::server::StatisticsDelta delta{1, {}};
        delta.add.deaths = 1000;
        // Adds 1000 deaths while no server runs; the restarted server must report them.
        ASSERT_TRUE(database.applyMatchStatistics({delta}));
    }
    PracticeServer again(18156, {}, databasePath);
    const std::string secondAnswer = post(again, "/php/endpoints/gearstats.php", "token=&op=3").body;
    // Reads the number after the line's last colon.
    const auto lastCounter = [](const std::string& line) { return std::stol(line.substr(line.rfind(':') + 1)); };
    EXPECT_EQ(lastCounter(secondAnswer), lastCounter(firstAnswer) + 1000); // kept, not seeded afresh
    std::filesystem::remove_all(pattern);
}

TEST(PracticeWebService, RefusesABusyPort)
{
    PracticeServer first(18157);
    // The second server on the same port must fail in its constructor, and the first must keep
    // answering.
    EXPECT_THROW(PracticeServer second(18157), std::runtime_error);
    EXPECT_EQ(post(first, "/php/endpoints/stest.php", "token=demo").status, 200);
}

} // namespace
