/*
 * Builds and starts the real client for window tests. ClientRunDirectory gives each run its own
 * temporary directory with an "assets" link to the build tree. launchClient turns a ClientLaunch
 * into LaunchOptions and points the process at the test display. waitForClientWindow then polls
 * that display until the client's window appears.
 */
#include "tests/support/client_launcher.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rz::test {

ClientRunDirectory::ClientRunDirectory()
{
    // The error is dropped on purpose: if the link cannot be made, the run goes on and any missing
    // assets show up in the test itself.
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::string(RZ_BUILD_DIR) + "/assets", path() + "/assets", ignored);
}

std::string clientExecutable()
{
    return std::string(RZ_BUILD_DIR) + "/rorezido";
}

std::unique_ptr<ChildProcess> launchClient(const XvfbDisplay& display, const ClientLaunch& launch)
{
    LaunchOptions options;
    options.program = clientExecutable();
    options.arguments = launch.arguments;
    // An empty working directory falls back to the build directory, where the client finds its
    // assets without a run directory.
    options.workingDirectory = launch.workingDirectory.empty() ? std::string(RZ_BUILD_DIR) : launch.workingDirectory;
    options.environment = launch.environment;
    // DISPLAY is set after the caller's environment is copied, so it always overrides a DISPLAY
    // the caller passed.
    options.environment["DISPLAY"] = display.name();
    // Only read by sanitizer builds: leaks of third-party runtimes are not the client's.
    if (options.environment.count("LSAN_OPTIONS") == 0)
        options.environment["LSAN_OPTIONS"] = "suppressions=" + std::string(RZ_SOURCE_DIR) + "/tests/support/lsan.supp";
    return std::make_unique<ChildProcess>(options);
}

bool waitForClientWindow(const XvfbDisplay& display, std::chrono::milliseconds timeout)
{
    // Checks every 200 ms for a window named "rorezido" on that display until it appears or the
    // timeout runs out.
    return waitUntil([&] { return display.windowGeometry("rorezido").has_value(); }, timeout, 200ms);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Streaming rdbuf copies the whole file in binary mode, so the bytes come back unchanged.
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace rz::test
