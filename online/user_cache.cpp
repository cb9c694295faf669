#include "online/user_cache.hpp"

#include "online/avatar_cache.hpp"
#include "online/endpoint.hpp"
#include "online/record_lines.hpp"

#include <map>
#include <mutex>

namespace rz {

namespace {

struct UserEntry {
    std::mutex fetching; // one request per name
    std::shared_ptr<const User> user;
};

std::mutex userCacheMutex; // guards the map; entries are never removed
std::map<std::string, std::shared_ptr<UserEntry>> userCache;

// One record shared by every name that could not be fetched (and by names past the cap).
std::shared_ptr<const User> sharedDefaultUser()
{
    static const std::shared_ptr<const User> defaultUser = [] {
        auto user = std::make_shared<User>();
        user->avatar = getAvatar(user->id);
        return std::shared_ptr<const User>(std::move(user));
    }();
    return defaultUser;
}

// The public profile of `name` into `user`; the number of answer lines (0: no answer).
std::size_t readPublicData(User& user, const std::string& name)
{
    Endpoint endpoint("userpublicdata");
    endpoint.setParams({{"username", name}});
    const std::size_t lines = readRecordLines(user, endpoint.send(std::string()), RecordSource::PublicProfile);
    user.avatar = getAvatar(user.id);
    return lines;
}

} // namespace

bool fetchPublicData(User& user, const std::string& name)
{
    readPublicData(user, name);
    return true;
}

std::shared_ptr<const User> getUser(const std::string& name)
{
    std::shared_ptr<UserEntry> entry;
    {
        std::lock_guard<std::mutex> lock(userCacheMutex);
        auto found = userCache.find(name);
        if (found == userCache.end()) {
            if (userCache.size() >= MaxCachedUsers)
                return sharedDefaultUser();
            found = userCache.emplace(name, std::make_shared<UserEntry>()).first;
        }
        entry = found->second;
    }
    std::lock_guard<std::mutex> lock(entry->fetching);
    if (!entry->user) {
        auto user = std::make_shared<User>();
        if (readPublicData(*user, name) == 0)
            entry->user = sharedDefaultUser();
        else
            entry->user = std::move(user);
    }
    return entry->user;
}

} // namespace rz
