#include "app/crash_report.hpp"

#include "resources/file_stamp.hpp"
#include "resources/session_log.hpp"
#include "resources/version.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace rz {

namespace {

const int fatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int BacktraceDepth = 64;

// Filled at start and after the window opens; the handler only reads them.
struct Prepared {
    char directory[4096] = {};
    char header[4096] = {};   // version line
    char graphics[4096] = {}; // OpenGL strings and screen size
    std::atomic<std::size_t> graphicsLength{0};
    long utcOffset = 0;
};
Prepared prepared;
std::atomic<bool> reporting{false};
char alternateStack[64 * 1024]; // a stack overflow still gets its report

void writeText(int fd, const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeText(fd, text, std::strlen(text));
}

void writeNumber(int fd, long value)
{
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[sizeof digits - 1 - length++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative)
        digits[sizeof digits - 1 - length++] = '-';
    writeText(fd, digits + sizeof digits - length, static_cast<std::size_t>(length));
}

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic exception)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
    }
}

// Appends text to a fixed buffer at start-up time (not in the handler), keeping the NUL.
void append(char* buffer, std::size_t capacity, const std::string& text)
{
    const std::size_t used = std::strlen(buffer);
    const std::size_t room = capacity - 1 - used;
    const std::size_t size = text.size() < room ? text.size() : room;
    std::memcpy(buffer + used, text.data(), size);
    buffer[used + size] = '\0';
}

// logs/crash-<stamp>.txt, or with "-2" ... "-9" after the stamp when the name is taken.
int openReportFile()
{
    char path[sizeof prepared.directory + 64];
    const std::size_t directoryLength = std::strlen(prepared.directory);
    std::memcpy(path, prepared.directory, directoryLength);
    char* name = path + directoryLength;
    std::memcpy(name, "/crash-", 7);
    char* stamp = name + 7;
    formatFileStamp(static_cast<std::int64_t>(::time(nullptr)) + prepared.utcOffset, stamp);
    char* tail = stamp + FileStampLength;
    for (int number = 1; number <= 9; ++number) {
        char* end = tail;
        if (number > 1) {
            *end++ = '-';
            *end++ = static_cast<char>('0' + number);
        }
        std::memcpy(end, ".txt", 5);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void onFatalSignal(int signalNumber)
{
    if (!reporting.exchange(true)) {
        const int fd = openReportFile();
        if (fd >= 0) {
            writeCrashReport(fd, signalNumber);
            ::close(fd);
        }
    }
    // The default action ends the process: the exit status (and core dump) are the signal's own. The signal
    // stays blocked until the handler returns, then the re-raised one (or the faulting instruction) ends it.
    struct sigaction defaultAction { };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(signalNumber, &defaultAction, nullptr);
    ::raise(signalNumber);
}

} // namespace

void installCrashReport(const std::string& logDirectory, std::time_t start)
{
    prepared.directory[0] = '\0';
    append(prepared.directory, sizeof prepared.directory, logDirectory);
    prepared.header[0] = '\0';
    append(prepared.header, sizeof prepared.header, versionText() + "\n");
    prepared.utcOffset = localOffsetSeconds(start);

    // The first backtrace() loads the unwinder (it allocates): do that now, not in the handler.
    void* frames[2];
    ::backtrace(frames, 2);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    for (int signalNumber : fatalSignals) {
        struct sigaction current { };
        if (::sigaction(signalNumber, nullptr, &current) != 0)
            continue;
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
            continue; // someone else's handler (a sanitizer's) reports this one
        struct sigaction action { };
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_ONSTACK;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void recordGraphicsForCrashReport(const std::string& vendor, const std::string& renderer, const std::string& version,
                                  unsigned width, unsigned height)
{
    // Written once at start, before the handler could read it; a later call starts from an empty text.
    prepared.graphicsLength.store(0);
    prepared.graphics[0] = '\0';
    append(prepared.graphics, sizeof prepared.graphics,
           "OpenGL vendor: " + vendor + "\nOpenGL renderer: " + renderer + "\nOpenGL version: " + version
               + "\nScreen: " + std::to_string(width) + " x " + std::to_string(height) + "\n");
    prepared.graphicsLength.store(std::strlen(prepared.graphics));
}

void writeCrashReport(int fd, int signalNumber)
{
    writeText(fd, prepared.header);
    writeText(fd, "Signal: ");
    writeNumber(fd, signalNumber);
    writeText(fd, " ");
    writeText(fd, signalName(signalNumber));
    writeText(fd, "\n");
    const std::size_t graphicsLength = prepared.graphicsLength.load();
    if (graphicsLength > 0)
        writeText(fd, prepared.graphics, graphicsLength);
    else
        writeText(fd, "OpenGL: not recorded (the window was not open yet)\n");

    writeText(fd, "\nBacktrace of the crashing thread:\n");
    void* frames[BacktraceDepth];
    const int depth = ::backtrace(frames, BacktraceDepth);
    ::backtrace_symbols_fd(frames, depth, fd);

    writeText(fd, "\nLast console lines:\n");
    recentConsoleLines().writeTo(fd);
}

} // namespace rz
