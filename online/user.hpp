#pragma once
// An account record: the local user (filled once by the login) and other players (shared, from the user cache).
#include <cstdint>
#include <string>
#include <vector>

namespace sf {
class Texture;
}

namespace rz {

struct User {
    std::string token;    // set only on the local user after a successful login
    std::int32_t id = -1; // -1: no account (guest)
    std::int32_t rank = 0;
    std::vector<std::string> groups;
    const sf::Texture* avatar = nullptr; // entry of the avatar cache for id
    std::string username = "Guest";
    std::string displayName = "Guest";
    std::string realName = "Guest";
    std::int32_t sex = 0;
};

// The process-wide local user: written only by the login at start-up, before the network threads exist.
User& localUser();

} // namespace rz
