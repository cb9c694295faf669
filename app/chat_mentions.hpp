#pragma once
// Whether a chat line calls the local player by name: highlighted in the chat, and an alert while the window is in
// the background.
#include <string>

namespace rz {

// `name` in `text` as a whole word (no letter, digit or '_' touching either end), in any letter case. An empty
// name is never mentioned.
bool mentionsName(const std::string& text, const std::string& name);

// The local user's user name or display name in `text`, from anyone but the local user; a guest has no name to
// call.
bool mentionsLocalUser(const std::string& sender, const std::string& text);

} // namespace rz
