/*
 * Keeps accounts and per-account statistics in SQLite through one connection, guarded by the mutex
 * in Impl. Opening applies the schema and, inside one immediate transaction, seeds the accounts
 * when the table is empty. Every query goes through the Statement wrapper, which prepares, binds,
 * steps and finalizes. The shared column lists fix the column indexes that readAccount and
 * readStatistics read back and the parameter numbers that seed and applyMatchStatistics bind.
 */
#include "server/database.hpp"

#include "server/seed_accounts.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace rz::server {

namespace {

// The CHECK keeps ids within u16 in the store itself, so no stored row exceeds what a roster
// carries. Statistics rows refer to accounts by that id.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY CHECK (id >= 0 AND id < 65536),
    token TEXT UNIQUE,                       -- NULL for bots: they never log in
    user_name TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    real_name TEXT NOT NULL,
    rank INTEGER NOT NULL DEFAULT 0,
    sex TEXT NOT NULL DEFAULT '0',
    groups TEXT NOT NULL DEFAULT '',
    bot INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS statistics (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    gearlet_games INTEGER NOT NULL DEFAULT 0,
    fireball_games INTEGER NOT NULL DEFAULT 0,
    gearlet_wins INTEGER NOT NULL DEFAULT 0,
    fireball_wins INTEGER NOT NULL DEFAULT 0,
    kills INTEGER NOT NULL DEFAULT 0,
    gems_collected INTEGER NOT NULL DEFAULT 0,
    powerups_collected INTEGER NOT NULL DEFAULT 0,
    deaths INTEGER NOT NULL DEFAULT 0
);
)sql";

// Order matters: readAccount reads these as columns 0..8 and seed binds them as ?1..?9.
const char* const accountColumns = "id, token, user_name, display_name, real_name, rank, sex, groups, bot";
// The order matches the Statistics fields, the columns 0..7 that readStatistics reads, and the
// eight consecutive parameters that bindCounters fills.
const char* const statisticsColumns =
    "gearlet_games, fireball_games, gearlet_wins, fireball_wins, kills, gems_collected, powerups_collected, deaths";

// Saturates instead of truncating: 3000000000 becomes 2147483647.
std::int32_t clampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql)
    {
        // A failed prepare throws with SQLite's message and the destructor never runs; on success,
        // finalize releases the statement when it leaves scope.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value)
    {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the bound string may be destroyed before
        // step.
        sqlite3_bind_text(statement, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindNull(int index)
    {
        sqlite3_bind_null(statement, index);
        return *this;
    }
    // True while a row is available.
    bool step()
    {
        // Any result other than a row or the end throws, which lets the callers' transactions roll
        // back.
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            throw std::runtime_error(std::string("SQL error: ") + sqlite3_errmsg(sqlite3_db_handle(statement)));
        return false;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement, column); }
    std::string text(int column) const
    {
        // A NULL column, such as a bot's token, reads as an empty string. Taking the length from
        // sqlite3_column_bytes keeps any bytes past an embedded NUL.
        const unsigned char* value = sqlite3_column_text(statement, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* statement = nullptr;
};

void execute(sqlite3* db, const char* sql)
{
    // sqlite3_exec runs every statement of the text in turn, as the two-table schema needs. Its
    // error message is allocated by SQLite and freed before throwing.
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("SQL error: " + message);
    }
}

Account readAccount(const Statement& row)
{
    Account account;
    account.id = static_cast<std::int32_t>(row.integer(0));
    account.token = row.text(1);
    account.userName = row.text(2);
    account.displayName = row.text(3);
    account.realName = row.text(4);
    account.rank = clampToInt32(row.integer(5));
    account.sex = row.text(6);
    account.groups = row.text(7);
    account.bot = row.integer(8) != 0;
    return account;
}

Statistics readStatistics(const Statement& row)
{
    Statistics s;
    s.gearletGames = clampToInt32(row.integer(0));
    s.fireballGames = clampToInt32(row.integer(1));
    s.gearletWins = clampToInt32(row.integer(2));
    s.fireballWins = clampToInt32(row.integer(3));
    s.kills = clampToInt32(row.integer(4));
    s.gemsCollected = clampToInt32(row.integer(5));
    s.powerupsCollected = clampToInt32(row.integer(6));
    s.deaths = clampToInt32(row.integer(7));
    return s;
}

void bindCounters(Statement& statement, int firstIndex, const Statistics& s)
{
    const std::int32_t counters[] = {s.gearletGames, s.fireballGames, s.gearletWins,       s.fireballWins,
                                     s.kills,        s.gemsCollected, s.powerupsCollected, s.deaths};
    for (int i = 0; i < 8; ++i)
        statement.bind(firstIndex + i, counters[i]);
}

// Runs only inside the constructor's transaction, so a failure in any insert undoes the whole
// seed.
void seed(sqlite3* db)
{
    for (const SeedAccount& seedAccount : seedAccounts()) {
        const Account& a = seedAccount.account;
        Statement insert(db,
                         std::string("INSERT INTO accounts (") + accountColumns
                             + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        insert.bind(1, a.id);
        // An empty token is stored as NULL: UNIQUE lets many bots share NULL, but two empty
        // strings would collide.
        if (a.token.empty())
            insert.bindNull(2);
        else
            insert.bind(2, a.token);
        insert.bind(3, a.userName).bind(4, a.displayName).bind(5, a.realName).bind(6, a.rank);
        insert.bind(7, a.sex).bind(8, a.groups).bind(9, a.bot ? 1 : 0);
        insert.step();
        Statement counters(db,
                           std::string("INSERT INTO statistics (account_id, ") + statisticsColumns
                               + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        // Every seeded account gets its statistics row here. applyMatchStatistics fails a whole
        // match when an update changes no row.
        counters.bind(1, a.id);
        bindCounters(counters, 2, seedAccount.statistics);
        counters.step();
    }
}

} // namespace

struct Database::Impl {
    sqlite3* db = nullptr;
    std::mutex mutex; // one connection, used by the web service's and the game server's threads

    // Runs one account query with the given WHERE clause and parameter binder under the mutex,
    // returning the first row or nothing.
    std::optional<Account> oneAccount(const std::string& where, const std::function<void(Statement&)>& bind)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Statement query(db, std::string("SELECT ") + accountColumns + " FROM accounts WHERE " + where);
        bind(query);
        if (!query.step())
            return std::nullopt;
        return readAccount(query);
    }
};

Database::Database(const std::string& path)
    : impl(std::make_unique<Impl>())
{
    // FULLMUTEX opens the connection in serialized mode. On failure SQLite may still return a
    // handle, which is closed before throwing.
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr)
        != SQLITE_OK) {
        const std::string message = impl->db ? sqlite3_errmsg(impl->db) : "out of memory";
        sqlite3_close(impl->db);
        throw std::runtime_error("Cannot open database " + path + ": " + message);
    }
    try {
        // Waits up to 2000 ms for a lock held elsewhere before a statement fails as busy.
        sqlite3_busy_timeout(impl->db, 2000);
        execute(impl->db, "PRAGMA foreign_keys = ON");
        // IMMEDIATE takes the write lock before counting, so two processes opening a new file
        // cannot both see an empty table and both seed it.
        execute(impl->db, "BEGIN IMMEDIATE");
        execute(impl->db, schema);
        Statement count(impl->db, "SELECT COUNT(*) FROM accounts");
        count.step();
        if (count.integer(0) == 0)
            seed(impl->db);
        execute(impl->db, "COMMIT");
    } catch (...) {
        sqlite3_exec(impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(impl->db);
        throw;
    }
}

Database::~Database()
{
    // Every Statement is finalized when it leaves scope, so no prepared statement is left open at
    // close.
    sqlite3_close(impl->db);
}

std::optional<Account> Database::accountByToken(const std::string& token)
{
    if (token.empty())
        return std::nullopt; // bots have no token and cannot be logged in as
    return impl->oneAccount("token = ?1", [&](Statement& s) { s.bind(1, token); });
}

std::optional<Account> Database::accountByUserName(const std::string& userName)
{
    return impl->oneAccount("user_name = ?1", [&](Statement& s) { s.bind(1, userName); });
}

std::optional<Account> Database::accountById(std::int32_t id)
{
    return impl->oneAccount("id = ?1", [&](Statement& s) { s.bind(1, id); });
}

std::vector<Account> Database::botAccounts()
{
    std::lock_guard<std::mutex> lock(impl->mutex);
    // Ordered by id, so the bot pool receives the bots in the same order on every start.
    Statement query(impl->db, std::string("SELECT ") + accountColumns + " FROM accounts WHERE bot <> 0 ORDER BY id");
    std::vector<Account> bots;
    while (query.step())
        bots.push_back(readAccount(query));
    return bots;
}

Statistics Database::statistics(std::int32_t accountId)
{
    std::lock_guard<std::mutex> lock(impl->mutex);
    Statement query(impl->db, std::string("SELECT ") + statisticsColumns + " FROM statistics WHERE account_id = ?1");
    query.bind(1, accountId);
    // An account without a statistics row answers all zeros.
    return query.step() ? readStatistics(query) : Statistics{};
}

Statistics Database::globalStatistics()
{
    std::lock_guard<std::mutex> lock(impl->mutex);
    // Summed in 64 bits by SQLite, then saturated to the 32-bit counters of the answer.
    Statement query(impl->db,
                    "SELECT TOTAL(gearlet_games), TOTAL(fireball_games), TOTAL(gearlet_wins), TOTAL(fireball_wins), "
                    "TOTAL(kills), TOTAL(gems_collected), TOTAL(powerups_collected), TOTAL(deaths) FROM statistics");
    // TOTAL yields 0.0 on an empty table, so a row comes back; sqlite3_column_int64 converts the
    // floating total before the clamp.
    return query.step() ? readStatistics(query) : Statistics{};
}

bool Database::applyMatchStatistics(const std::vector<StatisticsDelta>& deltas)
{
    std::lock_guard<std::mutex> lock(impl->mutex);
    try {
        // With no deltas, an empty transaction commits and the call returns true.
        execute(impl->db, "BEGIN IMMEDIATE");
        for (const StatisticsDelta& delta : deltas) {
            // Each counter saturates at the 32-bit limits instead of wrapping.
            std::string sql = "UPDATE statistics SET ";
            // Builds, for example, kills = MIN(MAX(kills + ?6, -2147483648), 2147483647), with
            // ?2..?9 in the order bindCounters fills them. Adding 100 kills to 2147483600 stores
            // 2147483647.
            const char* names[] = {"gearlet_games", "fireball_games", "gearlet_wins",       "fireball_wins",
                                   "kills",         "gems_collected", "powerups_collected", "deaths"};
            for (int i = 0; i < 8; ++i) {
                if (i > 0)
                    sql += ", ";
                sql += std::string(names[i]) + " = MIN(MAX(" + names[i] + " + ?" + std::to_string(i + 2)
                    + ", -2147483648), 2147483647)";
            }
            sql += " WHERE account_id = ?1";
            Statement update(impl->db, sql);
            update.bind(1, delta.accountId);
            bindCounters(update, 2, delta.add);
            update.step();
            // A change count other than one means the account has no statistics row. Throwing then
            // rolls back every delta of the match, and the call returns false.
            if (sqlite3_changes(impl->db) != 1)
                throw std::runtime_error("no statistics for account " + std::to_string(delta.accountId));
        }
        execute(impl->db, "COMMIT");
        return true;
    } catch (const std::exception&) {
        sqlite3_exec(impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
}

} // namespace rz::server
