#pragma once
// Start-up steps 10 and 11: the login by command-line token.
#include <optional>
#include <string>

namespace rz {

// The token when the command line is exactly program "-token" TOKEN (more arguments may follow); else nothing.
std::optional<std::string> tokenFromCommandLine(int argc, char** argv);

// Logs in with the token, or writes "Local user" without one. Never stops the program.
void logInFromCommandLine(int argc, char** argv);

} // namespace rz
