#pragma once
// The real client logged in as "demo" with its sound going to a WAV file in its run directory (OpenAL Soft's
// wave driver), for window tests that listen to what it plays.
#include "tests/support/client_launcher.hpp"

#include <map>
#include <memory>
#include <string>

namespace rz::test {

// The file the client's sound is recorded into; read it with readRecording().
std::string soundRecordingIn(const ClientRunDirectory& run);

// Runs in `run` against the game server at `gameServerAddress` and the web service at `webUrl`; `environment`
// adds to the variables that name them and the driver's.
std::unique_ptr<ChildProcess> launchDemoRecordingSound(const XvfbDisplay& display, const ClientRunDirectory& run,
                                                       const std::string& gameServerAddress, const std::string& webUrl,
                                                       const std::map<std::string, std::string>& environment = {});

} // namespace rz::test
