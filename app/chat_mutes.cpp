/*
 * Keeps the muted-account list in the player settings, and a map from account ids to display names
 * that lasts for the run. A toggle copies the settings, edits the copy's list and hands it to
 * changePlayerSettings. senderMuted resolves a sender's name through lookUpUser, records the
 * display name it finds, then checks the id against the list.
 */
#include "app/chat_mutes.hpp"

#include "app/applied_settings.hpp"
#include "app/lobby_screen_logic.hpp"
#include "app/player_settings.hpp"
#include "online/user.hpp"
#include "online/user_cache.hpp"

#include <algorithm>
#include <map>

namespace rz {

namespace {

// Bounded like the user cache: a name per account ever seen.
std::map<std::int32_t, std::string>& knownNames()
{
    static std::map<std::int32_t, std::string> names;
    return names;
}

} // namespace

bool accountMuted(std::int32_t id)
{
    const std::vector<std::int32_t>& muted = playerSettingsFile().settings().mutedAccounts;
    return std::find(muted.begin(), muted.end(), id) != muted.end();
}

void toggleMute(std::int32_t id)
{
    if (id < 0 || id == localUser().id)
        return;
    PlayerSettings next = playerSettingsFile().settings();
    std::vector<std::int32_t>& muted = next.mutedAccounts;
    const auto found = std::find(muted.begin(), muted.end(), id);
    // An id already in the list is removed. Otherwise it is added only while the list is below
    // MaxMutedAccounts, and a full list still passes the unchanged copy on.
    if (found != muted.end())
        muted.erase(found);
    else if (muted.size() < MaxMutedAccounts)
        muted.push_back(id);
    changePlayerSettings(next);
}

bool senderMuted(const std::string& sender)
{
    // An empty list answers without any profile lookup.
    if (playerSettingsFile().settings().mutedAccounts.empty() || isServerSender(sender))
        return false;
    const UserLookup lookup = lookUpUser(sender);
    // While the lookup is pending the line counts as not muted, so it shows.
    if (lookup.pending)
        return false;
    rememberAccountName(lookup.user->id, lookup.user->displayName);
    return accountMuted(lookup.user->id);
}

std::string mutedAccountName(std::int32_t id)
{
    const auto found = knownNames().find(id);
    return found != knownNames().end() ? found->second : "#" + std::to_string(id);
}

void rememberAccountName(std::int32_t id, const std::string& displayName)
{
    if (id < 0 || displayName.empty())
        return;
    std::map<std::int32_t, std::string>& names = knownNames();
    // Once the map is full, only ids already in it get their name replaced; a new id is dropped.
    if (names.size() < MaxCachedUsers || names.count(id))
        names[id] = displayName;
}

} // namespace rz
