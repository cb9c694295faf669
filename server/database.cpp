#include "server/database.hpp"

// Skeleton: the SQLite implementation comes with the web service.
namespace rz::server {

struct Database::Impl {};

Database::Database(const std::string&) : impl(std::make_unique<Impl>()) {}
Database::~Database() = default;
std::optional<Account> Database::accountByToken(const std::string&) { return std::nullopt; }
std::optional<Account> Database::accountByUserName(const std::string&) { return std::nullopt; }
std::optional<Account> Database::accountById(std::int32_t) { return std::nullopt; }
std::vector<Account> Database::botAccounts() { return {}; }
Statistics Database::statistics(std::int32_t) { return {}; }
Statistics Database::globalStatistics() { return {}; }
bool Database::applyMatchStatistics(const std::vector<StatisticsDelta>&) { return false; }

} // namespace rz::server
