// The session log file beside the console: its name, the ten kept, the mirror of every line with login tokens
// redacted, a folder that cannot be written, the ring of recent lines and the crash report's text.
#include "app/crash_report.hpp"
#include "resources/file_stamp.hpp"
#include "resources/log.hpp"
#include "resources/log_redaction.hpp"
#include "resources/session_log.hpp"
#include "tests/support/client_launcher.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace rz {
namespace {

namespace fs = std::filesystem;

// Lists the bare file names in a directory, sorted, so the comparison does not depend on the order
// of directory iteration.
std::vector<std::string> namesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Creates or truncates a file holding one line; only its name matters to the rotation tests.
void touch(const std::string& path)
{
    std::ofstream(path) << "old\n";
}

// Stops the session log however a test ends, so that no other test's lines go into its file.
struct SessionLogGuard {
    // Runs even when an ASSERT leaves the test body early.
    ~SessionLogGuard() { stopSessionLog(); }
};

TEST(FileStamp, MatchesTheCalendarOfTheCLibraryAcrossLeapYearsAndCenturies)
{
    // Compares formatFileStamp's own calendar arithmetic against gmtime_r and strftime at the
    // epoch, on both sides of a day boundary, on a leap day, in a century year that is not leap,
    // at the largest 32-bit second and at a far-future value.
    const std::int64_t samples[] = {0,
                                    59,
                                    86399,
                                    86400,
                                    951782400 /* 2000-02-29 */,
                                    951868799,
                                    4107542399 /* 2100-02-28 */,
                                    1797115512,
                                    1609459199,
                                    1609459200,
                                    2147483647,
                                    253402300799 /* 9999-12-31 */};
    for (std::int64_t seconds : samples) {
        // EXPECT_STREQ below relies on formatFileStamp ending the stamp with a null, hence the
        // extra byte.
        char stamp[FileStampLength + 1];
        formatFileStamp(seconds, stamp);
        const std::time_t when = static_cast<std::time_t>(seconds);
        std::tm utc{};
        gmtime_r(&when, &utc);
        char expected[32];
        // The pattern is year, month, day, a dash, then hour, minute, second, so 0 seconds gives
        // 19700101-000000.
        std::strftime(expected, sizeof expected, "%Y%m%d-%H%M%S", &utc);
        EXPECT_STREQ(stamp, expected) << seconds;
    }
    // fileStamp is the same calendar in local time.
    const std::time_t now = std::time(nullptr);
    // Both sides format the same now value, so a second ticking over during the test cannot make
    // them differ.
    std::tm local{};
    localtime_r(&now, &local);
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y%m%d-%H%M%S", &local);
    EXPECT_EQ(fileStamp(now), expected);
}

TEST(LogRedaction, ReplacesKnownTokensAndTokenFieldsOnly)
{
    struct Case {
        const char* line;
        const char* expected;
    };
    const std::vector<std::string> secrets = {"Zq8-secret"};
    // Each occurrence of a known secret is replaced, even when two sit back to back. The value of
    // a token= field is replaced up to an ampersand, quote or apostrophe, whether it is a known
    // secret or not. An empty token= is left as it is, and a field name with letters before token,
    // as in mytoken, is not treated as a field.
    const Case cases[] = {
        {"Logged in as Orvane user pilot (Pilot)", "Logged in as Orvane user pilot (Pilot)"},
        {"args: -token Zq8-secret", "args: -token [token]"},
        {"Zq8-secretZq8-secret", "[token][token]"},
        {"POST ./php/endpoints/stest.php token=Zq8%2Dsecret&op=3", "POST ./php/endpoints/stest.php token=[token]&op=3"},
        {"GET /x?token=other-user's", "GET /x?token=[token]'s"},
        {"body \"token=abc\" sent", "body \"token=[token]\" sent"},
        {"token=", "token="},
        {"mytoken=keep and sometoken=this", "mytoken=keep and sometoken=this"},
        {"net > 2 Identify 31 bytes", "net > 2 Identify 31 bytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redactTokens(c.line, secrets), c.expected) << c.line;
    // A secrets list holding only an empty string leaves the line as it was.
    EXPECT_EQ(redactTokens("no secrets at all", {""}), "no secrets at all");
}

TEST(SessionLog, MirrorsEveryConsoleLineAfterTheVersionWithTokensRedactedWhileStdoutKeepsThem)
{
    test::TemporaryDirectory root;
    const std::string directory = root.path() + "/logs";
    SessionLogGuard guard;
    const std::time_t start = std::time(nullptr);
    // The file name is the prefix, the local-time stamp of start, and .log. The version text
    // passed here becomes the file's first line.
    const std::optional<std::string> path = startSessionLog(directory, start, "rorezido 9.8.7");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(fs::path(*path).filename().string(), "rorezido-" + fileStamp(start) + ".log");

    testing::internal::CaptureStdout();
    // The secret is registered after the log has started, and every later line is redacted in the
    // file.
    addLogSecret("Zq8-secret");
    logLine("\x1b[36;1m[ Metis : Initializing ]\x1b[0m");
    // A fragment is written without a newline, so on the console it joins the next logLine into
    // one line.
    logFragment("Avatar is null...");
    logLine("Downloaded");
    // The secret is split across a fragment and a line yet still redacted in the file, so
    // redaction runs on the whole assembled line rather than on each piece.
    logFragment("half of Zq8-");
    logLine("secret");
    logLine("Logged in with Zq8-secret and token=Zq8%2Dsecret");
    const std::string console = testing::internal::GetCapturedStdout();

    // Stdout keeps the secret and the token field as they were. The colour escape codes pass
    // unchanged into both stdout and the file.
    EXPECT_EQ(console,
              "\x1b[36;1m[ Metis : Initializing ]\x1b[0m\nAvatar is null...Downloaded\nhalf of Zq8-secret\n"
              "Logged in with Zq8-secret and token=Zq8%2Dsecret\n");
    EXPECT_EQ(test::readFile(*path),
              "rorezido 9.8.7\n\x1b[36;1m[ Metis : Initializing ]\x1b[0m\n"
              "Avatar is null...Downloaded\nhalf of [token]\nLogged in with [token] and token=[token]\n");
}

TEST(SessionLog, KeepsTheTenNewestSessionLogsAndLeavesOtherFilesAlone)
{
    test::TemporaryDirectory root;
    const std::string directory = root.path() + "/logs";
    fs::create_directories(directory);
    // Twelve older sessions, created out of order; two share a second.
    const std::vector<std::string> old = {
        "rorezido-20261201-120000.log",   "rorezido-20261130-090000.log", "rorezido-20261202-080000.log",
        "rorezido-20261202-080000-2.log", "rorezido-20261203-000000.log", "rorezido-20261204-235959.log",
        "rorezido-20261205-101010.log",   "rorezido-20261206-111111.log", "rorezido-20261207-121212.log",
        "rorezido-20261208-131313.log",   "rorezido-20261209-141414.log", "rorezido-20261210-151515.log"};
    // Twelve old sessions plus the new one make thirteen, so three must be deleted.
    for (const std::string& name : old)
        touch(directory + "/" + name);
    // The notes log has the session prefix and suffix but no stamp between them, so it is neither
    // counted nor removed, like the other two files.
    const std::vector<std::string> others = {"crash-20261129-010101.txt", "rorezido-notes.log", "readme.txt"};
    for (const std::string& name : others)
        touch(directory + "/" + name);

    SessionLogGuard guard;
    const std::time_t start = std::time(nullptr); // later than every stamp above
    const std::optional<std::string> path = startSessionLog(directory, start, "v");
    ASSERT_TRUE(path.has_value());

    // stampedFiles returns full paths oldest first, and a suffixed name sorts after the unsuffixed
    // one with the same stamp. The three deleted files are the two earliest days and the
    // unsuffixed file of the shared second, which leaves its -2 twin at the front.
    const std::vector<std::string> kept = stampedFiles(directory, "rorezido-", ".log");
    ASSERT_EQ(kept.size(), KeptSessionLogs);
    EXPECT_EQ(fs::path(kept.front()).filename(), "rorezido-20261202-080000-2.log");
    EXPECT_EQ(kept.back(), *path);
    EXPECT_FALSE(fs::exists(directory + "/rorezido-20261130-090000.log"));
    EXPECT_FALSE(fs::exists(directory + "/rorezido-20261201-120000.log"));
    EXPECT_FALSE(fs::exists(directory + "/rorezido-20261202-080000.log"));
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(directory + "/" + name)) << name;
}

TEST(SessionLog, TwoStartsInOneSecondGetTwoFiles)
{
    test::TemporaryDirectory root;
    std::string first, second;
    // createStampedFile returns a file descriptor and stores the chosen path in its last argument.
    // When the name is taken, the second call adds -2 before the extension.
    const int a = createStampedFile(root.path(), "rorezido-", "20261213-101010", ".log", first);
    const int b = createStampedFile(root.path(), "rorezido-", "20261213-101010", ".log", second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ::close(a);
    ::close(b);
    // Sorting by character puts the -2 name first, because a dash sorts before a dot. stampedFiles
    // instead orders the plain name before its suffixed twin.
    EXPECT_EQ(namesIn(root.path()),
              (std::vector<std::string>{"rorezido-20261213-101010-2.log", "rorezido-20261213-101010.log"}));
    EXPECT_EQ(stampedFiles(root.path(), "rorezido-", ".log"), (std::vector<std::string>{first, second}));
}

TEST(SessionLog, AFolderThatCannotBeCreatedLeavesTheConsoleAndTheRecentLinesWorking)
{
    test::TemporaryDirectory root;
    // Because blocker is a file, creating blocker/logs beneath it fails.
    touch(root.path() + "/blocker"); // a file where the folder's parent should be
    SessionLogGuard guard;
    testing::internal::CaptureStderr();
    const std::optional<std::string> path = startSessionLog(root.path() + "/blocker/logs", std::time(nullptr), "v");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(path.has_value());
    // The failure is reported as exactly one stderr line that names the folder.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("blocker/logs"), std::string::npos) << errors;

    testing::internal::CaptureStdout();
    logLine("still here");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "still here\n");
    // The ring still records the line with no log file open, and the count of one shows it held
    // nothing from earlier tests at this point.
    EXPECT_EQ(recentConsoleLines().size(), 1u);
}

// writeTo writes to a raw descriptor, the same kind writeCrashReport takes, so the ring is written
// to a temporary file and read back.
std::string linesWritten(const RecentLines& lines)
{
    test::TemporaryDirectory root;
    const std::string path = root.path() + "/out";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    lines.writeTo(fd);
    ::close(fd);
    return test::readFile(path);
}

TEST(RecentLines, KeepsTheLastTwoHundredInOrderAndCutsLongLines)
{
    auto lines = std::make_unique<RecentLines>();
    EXPECT_EQ(linesWritten(*lines), "");
    for (int index = 1; index <= 250; ++index)
        lines->push("line " + std::to_string(index));
    EXPECT_EQ(lines->size(), 200u);
    std::string expected;
    for (int index = 51; index <= 250; ++index)
        expected += "line " + std::to_string(index) + "\n";
    EXPECT_EQ(linesWritten(*lines), expected);

    lines->clear();
    lines->push(std::string(1000, 'x'));
    // A 1000-byte line is cut to LineBytes - 3 bytes of text followed by three dots, and writeTo
    // adds the newline.
    EXPECT_EQ(linesWritten(*lines), std::string(RecentLines::LineBytes - 3, 'x') + "...\n");
}

TEST(CrashReport, HoldsTheSignalTheGraphicsABacktraceAndTheLastConsoleLines)
{
    test::TemporaryDirectory root;
    SessionLogGuard guard;
    // The session log must be running so that logLine feeds the ring the report reads.
    ASSERT_TRUE(startSessionLog(root.path(), std::time(nullptr), "v").has_value());
    testing::internal::CaptureStdout();
    for (int index = 1; index <= 205; ++index)
        logLine("console " + std::to_string(index));
    // The captured text is discarded; capturing only keeps the 205 lines off the test's stdout.
    testing::internal::GetCapturedStdout();
    recordGraphicsForCrashReport("Vendor Inc.", "Some Renderer", "4.5 Mesa", 1920, 1080);

    const std::string path = root.path() + "/report.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    writeCrashReport(fd, SIGSEGV);
    ::close(fd);
    const std::string report = test::readFile(path);

    EXPECT_NE(report.find("Signal: 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("OpenGL vendor: Vendor Inc.\nOpenGL renderer: Some Renderer\nOpenGL version: 4.5 Mesa\n"
                          "Screen: 1920 x 1080\n"),
              std::string::npos)
        << report;
    const std::size_t backtrace = report.find("Backtrace of the crashing thread:\n");
    const std::size_t last = report.find("Last console lines:\nconsole 6\n");
    ASSERT_NE(backtrace, std::string::npos) << report;
    ASSERT_NE(last, std::string::npos) << report;
    // More than three newlines between the backtrace heading and the console heading show that
    // frames were written.
    EXPECT_GT(std::count(report.begin() + backtrace, report.begin() + last, '\n'), 3) << "no frames";
    // The newest line ends the report, and console 205 with its newline is exactly the last 12
    // bytes.
    EXPECT_EQ(report.substr(report.size() - 12), "console 205\n");
    // console 5 was pushed out of the ring, and the search cannot match console 205 or 15, whose
    // text differs right after the space.
    EXPECT_EQ(report.find("console 5\n"), std::string::npos);
}

} // namespace
} // namespace rz
