// A crash of the real client: SIGSEGV leaves a report in logs/ (version, signal, backtrace, graphics, the last
// console lines) and the signal's exit status; the next start shows the notice in the main menu's top bar for
// ten seconds, and the start after that does not. The session log beside it holds the console's lines.
#include "resources/session_log.hpp"
#include "tests/support/client_screen_fixture.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>

namespace rz::test {
namespace {

const sf::Color NoticeAmber(255, 200, 70);

int noticePixels(const sf::Image& shot)
{
    return countNear(shot, sf::IntRect(250, 4, 1280, 44), NoticeAmber, 40); // up to the "Settings" button
}

bool captionShown(const sf::Image& shot)
{
    return countNear(shot, sf::IntRect(40, 8, 160, 34), sf::Color::White, 25) > 60;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CrashReport : public ClientScreenFixture {
protected:
    std::unique_ptr<ChildProcess> start()
    {
        auto client = launchClient(display, {run.path(), {}, {{"ALSOFT_DRIVERS", "null"}}});
        EXPECT_TRUE(client->waitForOutput("Local user\n", 60s)) << client->standardOutput() << client->standardError();
        return client;
    }
    void stop(ChildProcess& client)
    {
        client.signal(SIGTERM);
        const std::optional<int> status = client.waitForExit(30s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0) << client.standardError();
    }
    std::string logs() const { return run.file("logs"); }
};

TEST_F(CrashReport, SigsegvWritesTheReportEndsWithTheSignalAndTheNextStartTellsOnce)
{
    {
        auto client = start();
        ASSERT_TRUE(waitForClientWindow(display, 30s));
        client->signal(SIGSEGV);
        const std::optional<int> status = client->waitForExit(30s);
        ASSERT_TRUE(status.has_value()) << "still running after SIGSEGV";
        EXPECT_EQ(*status, 128 + SIGSEGV) << client->standardError();

        const std::vector<std::string> reports = stampedFiles(logs(), "crash-", ".txt");
        ASSERT_EQ(reports.size(), 1u);
        const std::string report = readFile(reports[0]);
        EXPECT_EQ(report.rfind("rorezido 0.1.0", 0), 0u) << report;
        EXPECT_NE(report.find("\nSignal: 11 SIGSEGV"), std::string::npos) << report;
        EXPECT_NE(report.find("\nOpenGL renderer: "), std::string::npos) << report;
        EXPECT_NE(report.find("\nScreen: 1920 x 1080\n"), std::string::npos) << report;
        const std::size_t backtrace = report.find("\nBacktrace of the crashing thread:\n");
        const std::size_t lastLines = report.find("\nLast console lines:\n");
        ASSERT_NE(backtrace, std::string::npos) << report;
        ASSERT_NE(lastLines, std::string::npos) << report;
        const std::string frames = report.substr(backtrace, lastLines - backtrace);
        EXPECT_NE(frames.find("rorezido(_ZN2rz"), std::string::npos) << "no named frame of the client:\n" << frames;
        // The last console lines are the session's, as the console printed them.
        const std::vector<std::string> console = client->outputLines();
        const std::vector<std::string> tail = linesOf(report.substr(lastLines + 21));
        EXPECT_EQ(tail, console);

        // The session log: the version, then exactly what standard output got.
        const std::vector<std::string> sessionLogs = stampedFiles(logs(), "rorezido-", ".log");
        ASSERT_EQ(sessionLogs.size(), 1u);
        std::vector<std::string> expected = console;
        expected.insert(expected.begin(), linesOf(report).front());
        EXPECT_EQ(linesOf(readFile(sessionLogs[0])), expected);
    }
    {
        const auto launched = std::chrono::steady_clock::now();
        auto client = start();
        // Beside the caption (which the first frame does not show yet), not over it.
        std::optional<sf::Image> shot = screenUntil(
            "crash_notice.png", [](const sf::Image& s) { return noticePixels(s) > 300 && captionShown(s); });
        ASSERT_TRUE(shot.has_value()) << "no crash notice in the top bar beside the caption";
        shot = screenUntil(
            "crash_notice_gone.png", [](const sf::Image& s) { return noticePixels(s) < 20 && captionShown(s); }, 40s);
        ASSERT_TRUE(shot.has_value()) << "the notice stayed";
        // Its ten seconds start with the first menu frame, after the launch (a loaded machine only adds to it).
        EXPECT_GE(std::chrono::steady_clock::now() - launched, 10s) << "the notice went before ten seconds";
        stop(*client);
    }
    {
        auto client = start();
        const std::optional<sf::Image> shot = screenUntil("crash_notice_once.png", captionShown);
        ASSERT_TRUE(shot.has_value());
        EXPECT_LT(noticePixels(*shot), 20) << "the notice came a second time";
        stop(*client);
    }
    EXPECT_EQ(stampedFiles(logs(), "rorezido-", ".log").size(), 3u);
}

} // namespace
} // namespace rz::test
