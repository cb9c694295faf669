// The balance of the practice matches, as the bots play them at full speed: each side wins a fair share of
// both modes, a Gearlet who never moves does not last, and `rorezido-server --simulate N` reports the wins
// the same way on every run, without sockets or a database.
#include "server/balance_simulation.hpp"
#include "server/match_setup.hpp"
#include "server/sim_bots.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace rz::server {
namespace {

TEST(Balance, FortySeededBotMatchesPerModeGiveEachSideAFairShare)
{
    const BalanceReport report = simulateBotMatches(40, 1);
    // The aim is 35 to 65 % (`--simulate 40` shows it); the band is wider so that a small change of the rules
    // does not fail here before the simulation has been looked at.
    for (const auto& [mode, wins] : {std::pair{"classic", report.classic}, std::pair{"treasury", report.treasury}}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(wins.fireball + wins.gearlets, 40);
        EXPECT_GE(wins.fireball, 12);
        EXPECT_GE(wins.gearlets, 12);
    }
}

TEST(Balance, AGearletWhoNeverMovesIsCaughtWellBeforeTheEndOfAClassicMatch)
{
    const std::int64_t length = rules::ticksOfMs(180000);
    int matches = 0;
    for (const LobbyDefinition& lobby : lobbyCatalogue()) {
        if (lobby.gameMode != wire::GameModeClassic)
            continue;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            std::vector<MatchEntrant> entrants{{"idle", 1, false}};
            for (int i = 1; i <= 4; ++i)
                entrants.push_back({"bot" + std::to_string(i), -1, true});
            const auto world = setUpMatch(lobby, length, seed, entrants);
            SimPlayer& idle = world->players[0];
            if (idle.fireball())
                continue; // this seed drew the idle one as the Fireball
            ++matches;
            std::vector<SimBotMemory> memory(world->players.size());
            std::vector<SimEvent> events;
            while (!world->outcome() && idle.lives > 0) {
                for (std::size_t i = 1; i < world->players.size(); ++i)
                    steerBot(*world, static_cast<int>(i), memory[i]);
                world->step(events);
            }
            EXPECT_EQ(idle.lives, 0) << lobby.name << " seed " << seed;
            EXPECT_LT(world->elapsedTicks(), length * 2 / 3) << lobby.name << " seed " << seed;
        }
    }
    EXPECT_GE(matches, 8);
}

test::CommandResult runServer(const std::vector<std::string>& arguments)
{
    test::LaunchOptions options;
    options.program = std::string(RZ_BUILD_DIR) + "/rorezido-server";
    options.arguments = arguments;
    return test::runCommand(options);
}

TEST(SimulateCommand, PrintsOneLinePerModeTheSameOnEveryRunWithoutSocketsOrADatabase)
{
    const std::string missingDirectory = std::string(RZ_BUILD_DIR) + "/tests/no_such_directory";
    std::filesystem::remove_all(missingDirectory);
    // Other options are accepted and ignored: a database it could not create, a port it could not listen on.
    const std::vector<std::string> arguments{
        "--simulate", "3",         "--fast",      "--db", missingDirectory + "/practice.sqlite",
        "--udp-host", "127.0.0.1", "--http-port", "1"};

    const test::CommandResult first = runServer(arguments);
    const test::CommandResult second = runServer(arguments);
    EXPECT_EQ(first.status, 0);
    const std::regex format(
        "classic: fireball ([0-9]+) gearlets ([0-9]+)\ntreasury: fireball ([0-9]+) gearlets ([0-9]+)\n");
    std::smatch counts;
    ASSERT_TRUE(std::regex_match(first.output, counts, format)) << first.output;
    EXPECT_EQ(std::stoi(counts[1]) + std::stoi(counts[2]), 3);
    EXPECT_EQ(std::stoi(counts[3]) + std::stoi(counts[4]), 3);
    EXPECT_EQ(second.output, first.output);
    EXPECT_FALSE(std::filesystem::exists(missingDirectory));

    // Seed 1 unless another is given.
    EXPECT_EQ(runServer({"--simulate", "3", "--seed", "1"}).output, first.output);
    EXPECT_EQ(runServer({"--simulate", "0"}).output,
              "classic: fireball 0 gearlets 0\ntreasury: fireball 0 gearlets 0\n");
}

} // namespace
} // namespace rz::server
