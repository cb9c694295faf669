// The real client started with "-token demo" against the practice web service.
#include "tests/support/client_launcher.hpp"
#include "tests/support/practice_server.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace rz::test {
namespace {

using namespace std::chrono_literals;

TEST(ClientLogin, DemoTokenLogsInWithItsAvatarAndRankColour)
{
    XvfbDisplay display(1920, 1080);
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    PracticeServer server(18161);
    ClientRunDirectory run;
    // The client gets only the demo token and the practice service's URL through RZ_WEB_URL, so
    // the login and the later avatar and rank requests all reach the server on port 18161.
    auto client = launchClient(display, {run.path(), {"-token", "demo"}, {{"RZ_WEB_URL", server.webUrl()}}});
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(client->waitForOutput("Logged in as Orvane user demo (Demo Pilot)\n", 60s))
        << client->standardOutput() << client->standardError();
    // The output must not contain "Local user" anywhere, so the test fails if that line is printed
    // even after the demo login line.
    EXPECT_EQ(client->standardOutput().find("Local user"), std::string::npos);

    // The badge's picture and the accent's rank colour come from the service.
    EXPECT_TRUE(server.waitForLog("HTTP POST /./php/endpoints/stest.php 200", 10000)) << server.log();
    EXPECT_TRUE(server.waitForLog("HTTP GET /img/avatars/1 200", 10000)) << server.log();
    EXPECT_TRUE(server.waitForLog("HTTP POST /./php/endpoints/rankdata.php 200", 30000)) << server.log();
    EXPECT_TRUE(client->waitForOutput("Updating rank color cache for '27::demo::3'\n", 30s));

    // A SIGTERM must end the client with status 0; an empty optional from waitForExit means it was
    // still running after 30 seconds.
    client->signal(SIGTERM);
    const std::optional<int> status = client->waitForExit(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

} // namespace
} // namespace rz::test
