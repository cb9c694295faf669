#pragma once
// Other players' public profiles, fetched once per account name and shared for the whole run.
#include "online/user.hpp"

#include <memory>
#include <string>

namespace rz {

// The record of `name`, fetched on the first request for it (blocking the calling thread). Two
// threads asking for one new name at once send one request and get the same record. Safe from any thread.
std::shared_ptr<const User> getUser(const std::string& name);

// Fills `user` from the public profile of `name` and sets its avatar; always true.
bool fetchPublicData(User& user, const std::string& name);

// Distinct names kept at most; past it, unknown names get the shared default record without a fetch.
constexpr std::size_t MaxCachedUsers = 4096;

} // namespace rz
