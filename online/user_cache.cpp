#include "online/user_cache.hpp"

#include "online/avatar_cache.hpp"
#include "online/endpoint.hpp"
#include "online/record_lines.hpp"
#include "online/web_worker.hpp"

#include <map>
#include <mutex>

namespace rz {

namespace {

struct UserEntry {
    bool queued = false;              // the fetch is queued, running or done
    std::shared_ptr<const User> user; // null until the answer lands
};

std::mutex userCacheMutex; // guards the map and its entries; entries are never removed
std::map<std::string, UserEntry> userCache;

// One record shared by every name that could not be fetched (and by names past the cap, and names loading).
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

// On the web worker.
void fetchInto(const std::string& name)
{
    auto user = std::make_shared<User>();
    std::shared_ptr<const User> landed = readPublicData(*user, name) == 0 ? sharedDefaultUser() : std::move(user);
    {
        std::lock_guard<std::mutex> lock(userCacheMutex);
        userCache[name].user = std::move(landed);
    }
    noteLookupLanded();
}

} // namespace

UserLookup lookUpUser(const std::string& name)
{
    std::shared_ptr<const User> fallback = sharedDefaultUser(); // made outside the lock: it asks for an avatar
    std::lock_guard<std::mutex> lock(userCacheMutex);
    auto found = userCache.find(name);
    if (found == userCache.end()) {
        if (userCache.size() >= MaxCachedUsers)
            return {fallback, false};
        found = userCache.emplace(name, UserEntry()).first;
    }
    UserEntry& entry = found->second;
    if (entry.user)
        return {entry.user, false};
    // A full queue leaves the entry unqueued: the next lookup tries again.
    if (!entry.queued)
        entry.queued = webWorker().enqueue("user:" + name, [name] { fetchInto(name); });
    return {fallback, true};
}

std::shared_ptr<const User> getUser(const std::string& name)
{
    return lookUpUser(name).user;
}

} // namespace rz
