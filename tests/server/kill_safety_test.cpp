// The practice server's database under SIGKILL: a process writing match statistics is killed at moments of
// our choosing, again and again, and the running server is killed in the middle of a match; the file must
// stay sound and hold whole matches only.
#include "server/database.hpp"
#include "server/seed_accounts.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/server_messages.hpp"
#include "tests/support/udp_test_client.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using rz::server::Statistics;
using rz::server::StatisticsDelta;

// One match of five: the Fireball (first) and four Gearlets, each with its own counters.
std::vector<StatisticsDelta> oneMatch(const std::vector<std::int32_t>& accountIds)
{
    std::vector<StatisticsDelta> deltas;
    for (std::size_t i = 0; i < accountIds.size(); ++i) {
        StatisticsDelta delta;
        delta.accountId = accountIds[i];
        if (i == 0) {
            delta.add.fireballGames = 1;
            delta.add.kills = 3;
        } else {
            delta.add.gearletGames = 1;
            delta.add.gearletWins = 1;
            delta.add.deaths = 1;
            delta.add.gemsCollected = 2;
        }
        deltas.push_back(delta);
    }
    return deltas;
}

// Counter sums over every account, read with SQLite directly (not through the code under test).
struct Sums {
    long long fireballGames = 0, gearletGames = 0, gearletWins = 0, kills = 0, deaths = 0, gems = 0;
};

std::string integrityCheck(const std::string& path, Sums& sums)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    std::string verdict;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        verdict += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db,
                       "SELECT SUM(fireball_games), SUM(gearlet_games), SUM(gearlet_wins), SUM(kills), SUM(deaths), "
                       "SUM(gems_collected) FROM statistics",
                       -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW)
        sums = {sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                sqlite3_column_int64(statement, 2), sqlite3_column_int64(statement, 3),
                sqlite3_column_int64(statement, 4), sqlite3_column_int64(statement, 5)};
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

TEST(KillSafety, MatchStatisticsSurviveSigkillWholeOrNotAtAll)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rz-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string directory = pattern;
    const std::string path = directory + "/practice.sqlite";
    std::vector<std::int32_t> players;
    {
        rz::server::Database seeded(path);
        for (const rz::server::SeedAccount& seed : rz::server::seedAccounts())
            if (players.size() < 5)
                players.push_back(seed.account.id);
    }
    ASSERT_EQ(players.size(), 5u);
    Sums before;
    ASSERT_EQ(integrityCheck(path, before), "ok");

    std::mt19937 random(20261212);
    long long matches = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer: match after match until it is killed, as the server applies them.
            rz::server::Database database(path);
            const std::vector<StatisticsDelta> match = oneMatch(players);
            for (;;)
                database.applyMatchStatistics(match);
        }
        // Killed somewhere between opening the file and deep inside a run of transactions.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 150)(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Sums after;
        ASSERT_EQ(integrityCheck(path, after), "ok") << "after kill " << round;
        // A whole match adds one Fireball game and four Gearlet games (and their counters); anything
        // else is a match applied in part.
        matches = after.fireballGames - before.fireballGames;
        EXPECT_EQ(after.gearletGames - before.gearletGames, 4 * matches) << "after kill " << round;
        EXPECT_EQ(after.gearletWins - before.gearletWins, 4 * matches);
        EXPECT_EQ(after.kills - before.kills, 3 * matches);
        EXPECT_EQ(after.deaths - before.deaths, 4 * matches);
        EXPECT_EQ(after.gems - before.gems, 8 * matches);
    }
    EXPECT_GT(matches, 0) << "the writer got matches in before it was killed";

    // The file is still the server's: it opens, and applies a match whole.
    rz::server::Database reopened(path);
    EXPECT_TRUE(reopened.applyMatchStatistics(oneMatch(players)));
    std::filesystem::remove_all(directory);
}

// Waits for `text` in the server's log while the client keeps answering the server's pings.
bool waitForLogWhilePlaying(rz::test::PracticeServer& server, rz::test::UdpTestClient& client, const std::string& text,
                            std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!server.waitForLog(text, 0)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        client.collect(100ms);
    }
    return true;
}

// Ready in the lobby, then again when phase 2 opens (as the client does after its return timer).
bool readyIntoTheRound(rz::test::PracticeServer& server, rz::test::UdpTestClient& client, int roundsBefore)
{
    client.send(rz::wire::readyRequest(true));
    if (client
            .receiveUntil(
                [](const rz::test::Bytes& bytes) {
                    const auto update = rz::test::readMatchUpdate(bytes);
                    return update && update->phase == rz::wire::MatchPhase::Running;
                },
                10s)
            .empty())
        return false;
    client.send(rz::wire::readyRequest(true));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (server.countInLog("Round started in lobby") <= roundsBefore) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        client.collect(50ms);
    }
    return true;
}

TEST(KillSafety, ThePracticeServerKilledMidMatchKeepsASoundFileWithWholeMatches)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rz-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string directory = pattern;
    const std::string path = directory + "/practice.sqlite";
    const std::string address = "127.0.8.31";
    Sums seeded;
    {
        rz::server::Database create(path);
    }
    ASSERT_EQ(integrityCheck(path, seeded), "ok");

    {
        rz::test::PracticeServer server(18531, {"--udp-host", address, "--seed", "3", "--fast"}, path);
        ASSERT_TRUE(server.waitForLog("Game server listening on " + address, 5000)) << server.log();
        rz::test::UdpTestClient demo(address);
        demo.send(rz::wire::identifyMessage("demo"));
        ASSERT_TRUE(demo.waitFor(rz::wire::PlayerStats, 3s));
        demo.send(rz::wire::joinLobbyRequest("Cinder Hall")); // Classic: 18 s at --fast
        ASSERT_TRUE(demo.waitFor(rz::wire::MatchUpdate, 3s));

        // One match played to its end and recorded, then the next one killed in the middle of its round.
        ASSERT_TRUE(readyIntoTheRound(server, demo, 0)) << server.log();
        ASSERT_TRUE(waitForLogWhilePlaying(server, demo, "Match over in lobby", 60s)) << server.log();
        ASSERT_TRUE(waitForLogWhilePlaying(server, demo, "Match ended in lobby", 10s)) << server.log();
        ASSERT_TRUE(readyIntoTheRound(server, demo, 1)) << server.log();
        demo.collect(1s);
        ASSERT_EQ(server.countInLog("Match over in lobby"), 1) << "still in the second match";
        ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
        server.stop();
    }

    Sums after;
    ASSERT_EQ(integrityCheck(path, after), "ok");
    // The five members of the first match (demo and four bots) count it once each: one Fireball game and
    // four Gearlet games; the second match left nothing.
    EXPECT_EQ(after.fireballGames - seeded.fireballGames, 1);
    EXPECT_EQ(after.gearletGames - seeded.gearletGames, 4);

    // The file is still the server's: it starts on it and reports demo's recorded games.
    rz::test::PracticeServer again(18532, {"--udp-host", address, "--seed", "3", "--fast"}, path);
    ASSERT_TRUE(again.waitForLog("Game server listening on " + address, 5000)) << again.log();
    rz::test::UdpTestClient demo(address);
    demo.send(rz::wire::identifyMessage("demo"));
    const auto stats = demo.waitFor(rz::wire::PlayerStats, 3s);
    ASSERT_TRUE(stats);
    const auto view = rz::test::readPlayerStats(*stats);
    ASSERT_TRUE(view);
    rz::server::Database check(path);
    const rz::server::Statistics recorded = check.statistics(1);
    EXPECT_EQ(view->counters[0], recorded.gearletGames);
    EXPECT_EQ(view->counters[1], recorded.fireballGames);
    again.stop();
    std::filesystem::remove_all(directory);
}

} // namespace
