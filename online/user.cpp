/*
 * Returns the one process-wide local User, made on first call.
 */
#include "online/user.hpp"

namespace rz {

User& localUser()
{
    static User user;
    return user;
}

} // namespace rz
