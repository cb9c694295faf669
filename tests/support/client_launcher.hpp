#pragma once
// Runs the real client, build/rorezido, on a test display.
#include "tests/support/process.hpp"
#include "tests/support/xvfb.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rz::test {

// A working directory for one client run: its own gfxcfg.ini, and "assets" linked to the build's asset tree.
class ClientRunDirectory {
public:
    ClientRunDirectory();
    const std::string& path() const { return directory.path(); }
    std::string file(const std::string& name) const { return path() + "/" + name; }

private:
    TemporaryDirectory directory;
};

std::string clientExecutable(); // RZ_BUILD_DIR/rorezido

struct ClientLaunch {
    std::string workingDirectory; // empty: the build directory
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment; // added to DISPLAY
};
std::unique_ptr<ChildProcess> launchClient(const XvfbDisplay& display, const ClientLaunch& launch);

// Waits until the client's window is mapped on the display.
bool waitForClientWindow(const XvfbDisplay& display, std::chrono::milliseconds timeout);

std::string readFile(const std::string& path);

} // namespace rz::test
