/*
 * Checks the roster's player types and the process-wide published list. PlayerList::add refuses a
 * second player whose name is already present. Team numbers map to names and colours, and numbers
 * outside the assigned teams fall back to Unassigned or null. An effect counts as active only
 * while its counter is above zero. The roster tests publish a shared list and look players up by
 * their user record's username, or by roster name when no record is attached. A found player keeps
 * its list alive after another thread publishes a replacement, and publishing null leaves an empty
 * list in place.
 */
#include "match/roster.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Builds a player with the given roster name. An empty userName leaves player.user unset, and
// findPlayer then matches such a player by roster name.
rz::Player named(const std::string& name, const std::string& userName)
{
    rz::Player player;
    player.name = name;
    if (!userName.empty()) {
        auto user = std::make_shared<rz::User>();
        user->username = userName;
        player.user = std::move(user);
    }
    return player;
}

TEST(Player, UniqueVectorKeepsTheFirstOfEachName)
{
    rz::PlayerList list;
    EXPECT_TRUE(list.add(named("ann", "ann")));
    EXPECT_TRUE(list.add(named("bob", "bob")));
    rz::Player second = named("ann", "ann");
    // The duplicate differs only in ready, so the later check that list[0].ready is false shows
    // the first entry was kept rather than overwritten.
    second.ready = true;
    EXPECT_FALSE(list.add(second));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "ann");
    EXPECT_FALSE(list[0].ready);
    EXPECT_EQ(list[1].name, "bob");
}

TEST(Player, TeamNamesAndColours)
{
    // Teams 0 to 4 have their own names; -1 and every number above 4 read as Unassigned.
    const std::pair<int, const char*> names[] = {
        {0, "Fireball"}, {1, "Yellow"},      {2, "Blue"},       {3, "Red"},
        {4, "Green"},    {-1, "Unassigned"}, {5, "Unassigned"}, {7, "Unassigned"},
    };
    for (const auto& [team, name] : names)
        EXPECT_EQ(rz::teamName(team), name) << team;
    ASSERT_NE(rz::teamColor(2), nullptr);
    EXPECT_EQ(*rz::teamColor(2), sf::Color(0, 80, 255));
    // Colours exist only for assigned teams: both ends of the range give null, and the largest int
    // is refused just as 5 is.
    EXPECT_EQ(rz::teamColor(-1), nullptr);
    EXPECT_EQ(rz::teamColor(5), nullptr);
    EXPECT_EQ(rz::teamColor(2147483647), nullptr);
}

TEST(Player, EffectsAboveZeroAreActive)
{
    rz::Player player;
    player.effects[rz::wire::EffectBoost] = 1;
    player.effects[rz::wire::EffectShield] = 0;
    player.effects[rz::wire::EffectCloak] = -3;
    EXPECT_TRUE(player.effectActive(rz::wire::EffectBoost));
    EXPECT_FALSE(player.effectActive(rz::wire::EffectShield));
    EXPECT_FALSE(player.effectActive(rz::wire::EffectCloak));
}

TEST(Roster, FindPlayerMatchesTheUserRecordName)
{
    auto list = std::make_shared<rz::PlayerList>();
    list->add(named("no-user", ""));
    list->add(named("alias", "carol"));
    // publishRoster replaces the one process-wide list, so each roster test starts by publishing
    // its own.
    rz::publishRoster(list);

    EXPECT_TRUE(rz::findPlayer("no-user")); // no user record yet (its profile loading): known by its roster name
    // A player with a user record is found only by the whole username: the roster name alias
    // misses, and so does the prefix caro.
    EXPECT_FALSE(rz::findPlayer("alias"));
    EXPECT_FALSE(rz::findPlayer("caro"));
    const rz::FoundPlayer found = rz::findPlayer("carol");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "alias");
}

TEST(Roster, AFoundRecordOutlivesAReplacement)
{
    auto first = std::make_shared<rz::PlayerList>();
    first->add(named("dave", "dave"));
    rz::publishRoster(first);
    // Dropping the test's own reference leaves the published roster as the list's only owner
    // besides later lookups.
    first.reset();

    const rz::FoundPlayer held = rz::findPlayer("dave");
    ASSERT_TRUE(held);
    // Publishing from another thread and joining it makes the empty list current before the checks
    // below run.
    std::thread replacer([] { rz::publishRoster(std::make_shared<rz::PlayerList>()); });
    replacer.join();
    EXPECT_EQ(held->name, "dave"); // still valid: the found record keeps its list alive
    // New lookups see the replacement, while the held record still points into the old list.
    EXPECT_FALSE(rz::findPlayer("dave"));
    EXPECT_TRUE(rz::currentRoster()->empty());
}

TEST(Roster, PublishingNullGivesAnEmptyList)
{
    // Null is stored as an empty list, so currentRoster() can be dereferenced without a null
    // check.
    rz::publishRoster(nullptr);
    ASSERT_NE(rz::currentRoster(), nullptr);
    EXPECT_TRUE(rz::currentRoster()->empty());
}

} // namespace
