/*
 * Starts the real client with OpenAL Soft pointed at a config file written into the run directory,
 * so that run's sound lands in its own sound.wav; soundRecordingIn names that one file for both
 * the config and the tests that read it back.
 */
#include "tests/support/sound_recording_client.hpp"

#include "tests/support/wave_recording.hpp"

#include <fstream>

namespace rz::test {

std::string soundRecordingIn(const ClientRunDirectory& run)
{
    return run.file("sound.wav");
}

std::unique_ptr<ChildProcess> launchDemoRecordingSound(const XvfbDisplay& display, const ClientRunDirectory& run,
                                                       const std::string& gameServerAddress, const std::string& webUrl,
                                                       const std::map<std::string, std::string>& environment)
{
    // Written before the launch so that the file ALSOFT_CONF names already exists when the client
    // starts.
    std::ofstream(run.file("alsoft.conf")) << waveDriverConfig(soundRecordingIn(run));
    std::map<std::string, std::string> variables = environment;
    // These four are set after copying `environment`, so they override any entries of the same
    // name that the caller passed.
    variables["RZ_SERVER_HOST"] = gameServerAddress;
    variables["RZ_WEB_URL"] = webUrl;
    variables["ALSOFT_DRIVERS"] = "wave";
    variables["ALSOFT_CONF"] = run.file("alsoft.conf");
    return launchClient(display, {run.path(), {"-token", "demo"}, variables});
}

} // namespace rz::test
