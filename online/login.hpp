#pragma once
// The login by token at start-up.
#include "online/user.hpp"

#include <string>

namespace rz {

// Asks the web service for the account of `token` and fills `user` from it. An answer of fewer
// than two lines (unknown token, unreachable service, error status) fails: `user` keeps its names,
// its id becomes -1 and its token empty.
bool loginWithToken(User& user, const std::string& token);

} // namespace rz
