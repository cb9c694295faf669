/*
 * Launches the server binary as a forked child inside a fresh temporary directory, sending its
 * output to server.log there, and waits until it is up by polling both that log and the TCP port.
 * Each log query reads the whole file again, so countInLog and waitForLog see everything written
 * so far. stop() sends SIGTERM, moves to SIGKILL after its timeout and reaps the child. The
 * destructor calls stop() before removing the directory, which also holds the database when no
 * path was given.
 */
#include "tests/support/practice_server.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rz::test {

namespace {
using Clock = std::chrono::steady_clock;

std::string makeTemporaryDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rz-practice-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string becomes the created
    // directory's path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    return pattern;
}
}

bool tcpPortAnswers(int port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused or failed connect counts as nothing listening, and the socket is closed either
    // way.
    const bool connected = ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(descriptor);
    return connected;
}

PracticeServer::PracticeServer(int httpPort, std::vector<std::string> extraArguments, std::string databasePath)
    : port(httpPort)
    , workDirectory(makeTemporaryDirectory())
    , database(databasePath.empty() ? workDirectory + "/practice.sqlite" : std::move(databasePath))
{
    std::vector<std::string> arguments = {RZ_BUILD_DIR "/rorezido-server", "--http-port", std::to_string(port), "--db",
                                          database};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const std::string logPath = workDirectory + "/server.log";
    // Everything the child needs is prepared before fork: a forked child of a threaded test may not allocate.
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, so they must stay alive and unchanged until
    // execv; the child gets its own copy of this frame.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    processId = ::fork();
    if (processId < 0)
        throw std::runtime_error("fork failed");
    if (processId == 0) {
        // Runs in the child. If open fails, the output stays on the test's own streams and the
        // start goes on.
        const int logFile = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (logFile >= 0) {
            ::dup2(logFile, STDOUT_FILENO);
            ::dup2(logFile, STDERR_FILENO);
        }
        // Exit codes 126 for a failed chdir and 127 for a failed execv let the parent's wait loop
        // see the child end early, and it throws with the log.
        if (::chdir(workDirectory.c_str()) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Its own line, not just an open port: another process may hold the port.
    while (log().find("Web service listening on") == std::string::npos || !tcpPortAnswers(port)) {
        int status = 0;
        // A child that has already exited is reaped here. processId becomes -1, so the
        // destructor's stop() does nothing.
        if (::waitpid(processId, &status, WNOHANG) == processId) {
            processId = -1;
            throw std::runtime_error("rorezido-server ended at start: " + log());
        }
        if (Clock::now() > deadline) {
            // The child is still running, so it gets a one-second SIGTERM grace and is then killed
            // before the throw; no destructor runs for a constructor that throws.
            stop(1000);
            throw std::runtime_error("rorezido-server did not answer on port " + std::to_string(port));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PracticeServer::~PracticeServer()
{
    stop();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(workDirectory, ignored);
}

std::string PracticeServer::webUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

std::string PracticeServer::log() const
{
    std::ifstream file(workDirectory + "/server.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int PracticeServer::countInLog(const std::string& text) const
{
    const std::string all = log();
    int count = 0;
    // Each search starts after the previous match, so matches don't overlap: "aa" in "aaaa" counts
    // 2.
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++count;
    return count;
}

bool PracticeServer::waitForLog(const std::string& text, int timeoutMilliseconds) const
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        // The log is searched before the deadline is checked, so a timeout of 0 still looks once.
        if (log().find(text) != std::string::npos)
            return true;
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int PracticeServer::stop(int timeoutMilliseconds)
{
    // Never started, or already reaped: returns -1 and sends no signal.
    if (processId <= 0)
        return -1;
    ::kill(processId, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    int status = 0;
    for (;;) {
        if (::waitpid(processId, &status, WNOHANG) == processId) {
            processId = -1;
            // Only a normal exit gives its status. A death by signal, including SIGTERM when the
            // server does not handle it, gives -1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // When the deadline passes, SIGKILL is followed by a blocking waitpid, so no zombie is
        // left and processId can be cleared.
        if (Clock::now() > deadline) {
            ::kill(processId, SIGKILL);
            ::waitpid(processId, &status, 0);
            processId = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace rz::test
