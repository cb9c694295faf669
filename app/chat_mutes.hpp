#pragma once
// Muted accounts: their chat lines are kept (they count toward the history's bound) but not shown. Kept by account
// id in settings.ini, so that a mute outlives a change of display name and a restart. Frame loop only.
#include <cstdint>
#include <string>

namespace rz {

bool accountMuted(std::int32_t id);
// Mutes or unmutes `id` and saves it; nothing for the local user or an id that is no account (below 0).
void toggleMute(std::int32_t id);
// Whether the chat hides lines from `sender` (an account name): only once its profile has landed, since the id is
// what a mute names. The server's own lines are never muted.
bool senderMuted(const std::string& sender);

// The display name last seen for `id`, or "#id" when no profile of it has been seen this run.
std::string mutedAccountName(std::int32_t id);
// Remembers a display name for the settings screen's list.
void rememberAccountName(std::int32_t id, const std::string& displayName);

} // namespace rz
