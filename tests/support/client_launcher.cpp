#include "tests/support/client_launcher.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rz::test {

ClientRunDirectory::ClientRunDirectory()
{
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
    options.workingDirectory = launch.workingDirectory.empty() ? std::string(RZ_BUILD_DIR) : launch.workingDirectory;
    options.environment = launch.environment;
    options.environment["DISPLAY"] = display.name();
    return std::make_unique<ChildProcess>(options);
}

bool waitForClientWindow(const XvfbDisplay& display, std::chrono::milliseconds timeout)
{
    return waitUntil([&] { return display.windowGeometry("rorezido").has_value(); }, timeout, 200ms);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace rz::test
