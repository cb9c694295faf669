#pragma once
// Child processes for the tests: launch with a working directory, environment and arguments, capture
// standard output and standard error, signal, and wait with deadlines.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rz::test {

using namespace std::chrono_literals;

struct LaunchOptions {
    std::string program;                            // path, or a name searched in PATH
    std::vector<std::string> arguments;             // after the program name
    std::string workingDirectory;                   // empty: the test's own
    std::map<std::string, std::string> environment; // added to (or replacing in) the test's environment
    bool captureOutput = true;                      // false: standard output and error go to /dev/null
};

class ChildProcess {
public:
    explicit ChildProcess(const LaunchOptions& options);
    ~ChildProcess(); // kills and reaps a child that is still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const;
    bool started() const;
    std::string standardOutput() const;
    std::string standardError() const;
    // Whole lines of standard output so far (the partial last line is left out).
    std::vector<std::string> outputLines() const;

    // Waits until standard output contains text; false at the deadline or when the child ended without it.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    void signal(int signalNumber);
    // The exit status (128 + signal when killed), or nothing when still running at the deadline.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    // Leaves the child running on its own: no kill at destruction (it must end by itself).
    void detach();

private:
    struct State;
    std::unique_ptr<State> state;
};

// Runs a command to its end and returns its exit status and standard output (deadline: killed after timeout).
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const LaunchOptions& options, std::chrono::milliseconds timeout = 30s);

// A running process's resident memory (VmRSS) in bytes; nothing once it has gone.
std::optional<long long> residentBytes(int pid);

// Polls a condition until it holds or the deadline passes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = 50ms);

// A fresh empty directory under the system's temporary directory, removed with its content on destruction.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    const std::string& path() const { return directory; }

private:
    std::string directory;
};

} // namespace rz::test
