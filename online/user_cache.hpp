#pragma once
// Other players' public profiles, fetched once per account name and shared for the whole run. The fetch runs
// on the web worker: a lookup answers at once, and the entry is filled when the answer lands.
#include "online/user.hpp"

#include <memory>
#include <string>

namespace rz {

struct UserLookup {
    std::shared_ptr<const User> user; // never null: the default record while `pending`
    bool pending = false;             // the profile has not landed yet
};

// The record of `name`; the first request queues its fetch. Records are never changed once made: when the
// answer lands, the entry holds a new record and later lookups answer it. Safe from any thread.
UserLookup lookUpUser(const std::string& name);

// The record of `name` as lookUpUser answers it: the default record ("Guest", id -1) while it loads.
std::shared_ptr<const User> getUser(const std::string& name);

// Distinct names kept at most; past it, unknown names get the shared default record without a fetch.
constexpr std::size_t MaxCachedUsers = 4096;

} // namespace rz
