// The login token from the command line.
#include "app/login.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rz {
namespace {

// A token is taken only when the first argument after the program name is exactly "-token" and a
// value follows it. Anything after the value is ignored.
TEST(CommandLine, OnlyProgramDashTokenValueLogsIn)
{
    // The vector is taken by value so the data() pointers stay valid during the call. argv ends in
    // a null pointer like a C main's, and argc does not count it.
    auto token = [](std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        return tokenFromCommandLine(static_cast<int>(arguments.size()), argv.data());
    };
    EXPECT_EQ(token({"rorezido", "-token", "abc"}), std::optional<std::string>("abc"));
    EXPECT_EQ(token({"rorezido", "-token", "abc", "extra"}), std::optional<std::string>("abc"));
    EXPECT_FALSE(token({"rorezido"}).has_value());
    EXPECT_FALSE(token({"rorezido", "-token"}).has_value());
    // "-token" in any later position is not searched for.
    EXPECT_FALSE(token({"rorezido", "x", "-token", "abc"}).has_value());
    EXPECT_FALSE(token({"rorezido", "--token", "abc"}).has_value());
}

} // namespace
} // namespace rz
