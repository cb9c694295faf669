// The client ends early and cleanly where it cannot or need not open a window: `--version` prints the version
// without a display, and without a reachable X display it ends with status 1 and one line, not an abort.
#include "tests/support/client_launcher.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace rz::test {
namespace {

struct ExitCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* display; // nullptr: DISPLAY unset
    int status;
    const char* output; // a regular expression for the whole of standard output, or nullptr
    const char* error;  // a regular expression for the whole of standard error
};

TEST(ClientCommandLine, VersionPrintsAndAMissingDisplayEndsWithOneLineAndStatusOne)
{
    const ExitCase cases[] = {
        {"--version without a display", {"--version"}, nullptr, 0, "rorezido 0\\.1\\.0( \\([0-9a-f]+\\))?\n", ""},
        {"--version on a display that does not answer",
         {"--version"},
         ":1987",
         0,
         "rorezido 0\\.1\\.0( \\([0-9a-f]+\\))?\n",
         ""},
        {"no DISPLAY", {}, nullptr, 1, nullptr, "rorezido: cannot open an X display: DISPLAY is not set\n"},
        {"a display nobody serves",
         {"-token", "abc"},
         ":1987",
         1,
         nullptr,
         "rorezido: cannot open the X display \":1987\"\n"},
        {"--version with more arguments is the game's",
         {"--version", "x"},
         ":1987",
         1,
         nullptr,
         "rorezido: cannot open the X display \":1987\"\n"},
    };
    ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X1987")) << "display :1987 is served here";
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRunDirectory run;
        LaunchOptions options;
        options.program = "env";
        options.arguments = {"-u", "DISPLAY"};
        if (c.display)
            options.arguments.push_back(std::string("DISPLAY=") + c.display);
        options.arguments.push_back(clientExecutable());
        options.arguments.insert(options.arguments.end(), c.arguments.begin(), c.arguments.end());
        options.workingDirectory = run.path();
        options.environment["ALSOFT_DRIVERS"] = "null";
        ChildProcess client(options);
        const std::optional<int> status = client.waitForExit(60s);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(*status, c.status) << client.standardError();
        if (c.output) {
            EXPECT_TRUE(std::regex_match(client.standardOutput(), std::regex(c.output))) << client.standardOutput();
        }
        EXPECT_TRUE(std::regex_match(client.standardError(), std::regex(c.error))) << client.standardError();
        // Neither is a session: no log folder, no crash report.
        EXPECT_FALSE(std::filesystem::exists(run.file("logs")));
    }
}

} // namespace
} // namespace rz::test
