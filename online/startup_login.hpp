#pragma once
// The start-up login and what start-up takes from the logged-in account.
#include <SFML/Graphics/Color.hpp>

#include <optional>
#include <string>

namespace sf {
class Texture;
}

namespace rz {

// With a token, logs in and writes "Logged in as Orvane user <user> (<display>)". Without one, or
// when the login fails, writes "Local user" and the client goes on as a guest. Returns the local
// user name: the account's user name, empty for a guest.
std::string logInAtStartup(const std::optional<std::string>& token);

struct AccountBadge {
    const sf::Texture* avatar =
        nullptr; // the local user's avatar (the default picture for a guest), filled when it lands
    std::optional<sf::Color>
        rankColour; // the accent aims at 0.8 of it; (0, 120, 255) without an account; none while it loads
};

// The avatar badge texture and the rank colour of the local user, after the login. Answers at once: the
// account's picture and colour load on the web worker; ask again for the colour until it is there.
AccountBadge prepareAccountBadge();

// The rank colour of prepareAccountBadge alone.
std::optional<sf::Color> accountRankColour();

} // namespace rz
