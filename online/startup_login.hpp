#pragma once
// The start-up login from the command line and what start-up takes from the logged-in account.
#include <array>
#include <string>

namespace sf {
class Texture;
}

namespace rz {

// Logs in when the arguments are exactly-first "-token" TOKEN and writes "Logged in as Orvane user
// <user> (<display>)"; otherwise, or when the login fails, writes "Local user" and the client goes on
// as a guest. Returns the local user name: the account's user name, empty for a guest.
std::string loginFromCommandLine(int argc, const char* const* argv);

struct AccountBadge {
    const sf::Texture* avatar = nullptr;           // the local user's avatar (the default picture for a guest)
    std::array<float, 3> accentTarget{0, 96, 204}; // rank colour x 0.8, or (0, 120, 255) x 0.8 without an account
};

// The avatar badge texture and the accent target of the local user, after the login.
AccountBadge prepareAccountBadge();

} // namespace rz
