/*
 * Spawns test child processes with fork and execvpe, each in a process group of its own, with the
 * test's environment merged with overrides. When output is captured, one PipeReader thread per
 * stream drains its pipe into a mutex-guarded string, and snapshots can be read at any moment.
 * running() polls waitpid without blocking and records the exit status once. waitForExit, signal
 * and the destructor then consult that status, and after an exit the readers are joined so that
 * all output is in. The free helpers reuse the same deadline polling through waitUntil.
 */
#include "tests/support/process.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rz::test {

namespace {

// Reads a pipe to its end into a string guarded by a mutex.
struct PipeReader {
    // The read end of the pipe, owned by this reader and closed in finish(); -1 when none is held.
    int fd = -1;
    std::mutex mutex;
    std::string text;
    std::thread thread;

    void start(int readEnd)
    {
        fd = readEnd;
        // The thread captures this, so the reader must not move while the thread runs; it sits
        // inside State behind a unique_ptr.
        thread = std::thread([this] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(mutex);
                    text.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    break;
                }
            }
        });
    }
    void finish()
    {
        // join waits for end of file, so it blocks until every holder of the write end, the child
        // included, has closed it.
        if (thread.joinable())
            thread.join();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    std::string snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return text;
    }
};

// Keeps each inherited entry whose key is not overridden, then appends the overrides: with
// PATH=/bin inherited and {PATH: /x} given, only PATH=/x remains.
std::vector<std::string> buildEnvironment(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string item(*entry);
        const std::string key = item.substr(0, item.find('='));
        if (overrides.count(key) == 0)
            result.push_back(item);
    }
    for (const auto& [key, value] : overrides)
        result.push_back(key + "=" + value);
    return result;
}

} // namespace

struct ChildProcess::State {
    pid_t pid = -1;
    std::optional<int> exitStatus;
    PipeReader out;
    PipeReader err;
};

// When a pipe or the fork fails, the constructor returns with pid -1 and does not throw, so
// callers check started().
ChildProcess::ChildProcess(const LaunchOptions& options)
    : state(std::make_unique<State>())
{
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC keeps these ends from reaching other programs through exec; the child's copies
    // made by dup2 onto 1 and 2 lose the flag and survive.
    if (::pipe2(outPipe, O_CLOEXEC) != 0)
        return;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return;
    }

    // Everything the child needs is prepared before fork: only async-signal-safe calls after it.
    std::vector<std::string> argumentText{options.program};
    argumentText.insert(argumentText.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argumentText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentText = buildEnvironment(options.environment);
    std::vector<char*> envp;
    for (std::string& e : environmentText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // Copied out of options before the fork, so the child touches only data that was already
    // prepared.
    const std::string directory = options.workingDirectory;
    const bool capture = options.captureOutput;

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (capture) {
            ::dup2(outPipe[1], 1);
            ::dup2(errPipe[1], 2);
        } else {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        // Exit codes 126 for a failed chdir and 127 for a failed exec show up through waitForExit.
        if (!directory.empty() && ::chdir(directory.c_str()) != 0)
            ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return;
    }
    state->pid = pid;
    if (capture) {
        state->out.start(outPipe[0]);
        state->err.start(errPipe[0]);
    } else {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
    }
}

// Only a child never seen to exit is killed and reaped. After detach() pid is -1, yet finish()
// still joins the readers, which waits for the child to close its output.
ChildProcess::~ChildProcess()
{
    if (state->pid > 0 && !state->exitStatus) {
        ::kill(state->pid, SIGKILL);
        waitForExit(10s);
    }
    state->out.finish();
    state->err.finish();
}

int ChildProcess::pid() const
{
    return state->pid;
}

bool ChildProcess::started() const
{
    return state->pid > 0;
}

std::string ChildProcess::standardOutput() const
{
    return state->out.snapshot();
}

std::string ChildProcess::standardError() const
{
    return state->err.snapshot();
}

std::vector<std::string> ChildProcess::outputLines() const
{
    const std::string text = standardOutput();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each newline closes a line: "a\nb\nc" yields "a" and "b", and "c" waits for its newline.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout)
{
    // The wait also stops once the child has ended, so an absent text fails without waiting out
    // the timeout; the second search decides the result.
    return waitUntil([&] { return standardOutput().find(text) != std::string::npos || !running(); }, timeout)
        && standardOutput().find(text) != std::string::npos;
}

void ChildProcess::signal(int signalNumber)
{
    // Nothing is sent once the exit has been recorded, because that pid is reaped and may belong
    // to another process.
    if (state->pid > 0 && !state->exitStatus)
        ::kill(state->pid, signalNumber);
}

bool ChildProcess::running()
{
    if (state->pid <= 0 || state->exitStatus)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(state->pid, &status, WNOHANG);
    if (done == state->pid) {
        // A death by signal is stored as 128 plus the signal number: SIGKILL (9) gives 137.
        state->exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

void ChildProcess::detach()
{
    // Only the pid is forgotten. The reader threads keep running, and the destructor still joins
    // them.
    state->pid = -1;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    if (state->pid <= 0)
        return std::nullopt;
    // Polls every 10 ms; running() reaps the child and records its status.
    waitUntil([&] { return !running(); }, timeout, 10ms);
    if (state->exitStatus) {
        // The pipes close with the child: collect the rest of its output.
        state->out.finish();
        state->err.finish();
    }
    return state->exitStatus;
}

CommandResult runCommand(const LaunchOptions& options, std::chrono::milliseconds timeout)
{
    ChildProcess child(options);
    CommandResult result;
    if (!child.started())
        return result;
    // On timeout, status stays -1, and the child's destructor kills and reaps the process as it
    // goes out of scope; standard error is not returned.
    if (std::optional<int> status = child.waitForExit(timeout))
        result.status = *status;
    result.output = child.standardOutput();
    return result;
}

std::optional<long long> residentBytes(int pid)
{
    // atoll skips the spaces after the label and stops at the unit, so "VmRSS:   1234 kB" gives
    // 1263616 bytes; with the file gone, the loop finds nothing.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024; // the kernel gives kB
    return std::nullopt;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition is tested before the deadline, so a zero timeout still evaluates it once.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

TemporaryDirectory::TemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rorezido-test-XXXXXX").string();
    // If mkdtemp fails, path() stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()))
        directory = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
    if (!directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
}

} // namespace rz::test
