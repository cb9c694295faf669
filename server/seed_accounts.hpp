#pragma once
// The accounts a fresh practice database starts with: four human demo accounts and named bots.
#include "server/database.hpp"

#include <vector>

namespace rz::server {

struct SeedAccount {
    Account account;
    Statistics statistics;
};

// Ids stay below 65536 and no value holds '"', '{' or '}' (the client's field splitter treats them specially).
const std::vector<SeedAccount>& seedAccounts();

} // namespace rz::server
