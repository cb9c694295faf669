// The mention matcher: a name as a whole word, in any case, and only from someone else.
#include "app/chat_mentions.hpp"

#include "online/user.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(ChatMentions, ANameMatchesOnlyAsAWholeWordInAnyCase)
{
    const struct {
        const char* text;
        const char* name;
        bool mentioned;
    } cases[] = {
        {"demo are you there", "demo", true},
        {"gg DEMO!", "demo", true},
        {"(demo)", "demo", true},
        {"ask Demo Pilot about it", "demo pilot", true},
        {"demo2 is ready", "demo", false},
        {"a demolition", "demo", false},
        {"my_demo", "demo", false},
        {"xdemo demo", "demo", true}, // the second occurrence stands alone
        {"démo", "mo", false},        // bytes of an accented letter count as letters
        {"", "demo", false},
        {"demo", "", false},
        {"hi [Bob]", "[bob]", true}, // a name that starts and ends with punctuation
    };
    for (const auto& c : cases)
        EXPECT_EQ(mentionsName(c.text, c.name), c.mentioned) << '"' << c.text << "\" / \"" << c.name << '"';
}

TEST(ChatMentions, TheLocalUserByUserOrDisplayNameButNotTheirOwnLinesOrAGuest)
{
    User& me = localUser();
    const User saved = me;
    me.id = 7;
    me.username = "demo";
    me.displayName = "Demo Pilot";
    EXPECT_TRUE(mentionsLocalUser("demo2", "well played demo"));
    EXPECT_TRUE(mentionsLocalUser("demo2", "well played demo pilot"));
    EXPECT_TRUE(mentionsLocalUser("$server", "DEMO PILOT joined"));
    EXPECT_FALSE(mentionsLocalUser("Demo", "I am demo")) << "one's own line";
    EXPECT_FALSE(mentionsLocalUser("demo2", "the pilot is here"));
    me.id = -1;
    me.username = me.displayName = "Guest";
    EXPECT_FALSE(mentionsLocalUser("demo2", "hello guest"));
    me = saved;
}

} // namespace
} // namespace rz
