/*
 * Answers the logged-in user's name, or an empty name for a guest.
 */
#include "match/local_player.hpp"

#include "online/user.hpp"

namespace rz {

std::string localPlayerName()
{
    const User& me = localUser();
    return me.id == -1 ? std::string() : me.username;
}

} // namespace rz
