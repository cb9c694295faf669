/*
 * Starts one Xvfb server for the whole test process and publishes its display name in DISPLAY.
 * startXvfb forks and execs Xvfb with -displayfd pointing at a pipe, then reads the display number
 * Xvfb writes there, giving up after twenty seconds. useHeadlessDisplay keeps the result in a
 * function-local static, so only the first successful call starts Xvfb and later calls return the
 * same name. A throw leaves the static uninitialised, so the next call tries again.
 */
#include "tests/support/headless_display.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rz::test {

namespace {
std::string startXvfb()
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    // Xvfb picks a free display number and writes it to this descriptor once it is ready.
    const std::string descriptor = std::to_string(pipeEnds[1]);
    const char* const argv[] = {"Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "640x480x24", "-nolisten",
                                "tcp",  nullptr};
    const pid_t parent = ::getpid();
    const pid_t processId = ::fork();
    if (processId < 0)
        throw std::runtime_error("fork failed");
    if (processId == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // ends with the test process
        if (::getppid() != parent)
            ::_exit(0);
        ::close(pipeEnds[0]);
        // Xvfb's output goes to /dev/null, while the pipe's write end, opened without
        // close-on-exec, survives exec for -displayfd.
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execvp("Xvfb", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reads one byte at a time until the newline that ends the number; a poll timeout, end of file
    // or read error stops early and leaves the number unterminated, which counts as failure below.
    while (number.empty() || number.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            break;
        char c = 0;
        if (::read(pipeEnds[0], &c, 1) != 1)
            break;
        number.push_back(c);
    }
    ::close(pipeEnds[0]);
    if (number.empty() || number.back() != '\n') {
        ::kill(processId, SIGTERM);
        ::waitpid(processId, nullptr, 0);
        throw std::runtime_error("Xvfb did not start");
    }
    // Drops the newline, so "5\n" becomes the display name ":5".
    number.pop_back();
    const std::string name = ":" + number;
    ::setenv("DISPLAY", name.c_str(), 1);
    return name;
}
}

const std::string& useHeadlessDisplay()
{
    static const std::string name = startXvfb();
    return name;
}

} // namespace rz::test
