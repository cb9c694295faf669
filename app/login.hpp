#pragma once
// Start-up steps 10, 11 and 13: the login by command-line token and what it gives the menus.
#include <optional>
#include <string>

namespace rz {

// The token when the command line is exactly program "-token" TOKEN (more arguments may follow); else nothing.
std::optional<std::string> tokenFromCommandLine(int argc, char** argv);

// Steps 10 and 11 of start-up: logs in with the token, or writes "Local user" without one. Never stops
// the program.
void logInFromCommandLine(int argc, char** argv);

// Step 13, after the network threads started: the avatar badge gets the user's avatar and a black outline,
// and the accent colour aims at the rank colour x 0.8 (the default rank colour without a user). Neither waits
// on the web service: the picture and the colour are taken when they land (applyLandedWebResults).
void prepareUserBadge();

// Frame loop, once a frame: textures for the avatars that have landed, and the badge and accent updated.
void applyLandedWebResults();

} // namespace rz
