/*
 * Handles start-up around the session's files: the --version request, the log folder, crash
 * reporting and the graphics strings the crash report records. startSessionFiles looks for an
 * unannounced report, then starts the session log, then installs the crash handler. recordGraphics
 * fetches glGetString through the window library's function lookup.
 */
#include "app/desktop_session.hpp"

#include "app/crash_notice.hpp"
#include "app/crash_report.hpp"
#include "resources/session_log.hpp"
#include "resources/version.hpp"

#include <SFML/Window/Context.hpp>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace rz {

namespace {

std::string logDirectory()
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    // If the working directory cannot be read, the relative "logs" is used instead.
    return error ? std::string("logs") : (here / "logs").string(); // absolute: the notice shows where it is
}

std::string glString(unsigned name)
{
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(sf::Context::getFunction("glGetString"));
    // A missing function and a null result both become "unknown", so each of the three report
    // lines gets some text.
    const unsigned char* text = getString ? getString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "unknown";
}

} // namespace

bool versionRequested(int argc, char** argv)
{
    // Only a single argument that is exactly "--version" counts as a request.
    return argc == 2 && argv[1] && std::strcmp(argv[1], "--version") == 0;
}

void printVersion()
{
    std::printf("%s\n", versionText().c_str());
    std::fflush(stdout);
}

void startSessionFiles()
{
    const std::string directory = logDirectory();
    const std::time_t start = std::time(nullptr);
    // The check runs before installCrashReport, so only reports from earlier runs can be found
    // here.
    if (const std::optional<std::string> report = takeUnannouncedCrashReport(directory))
        announceCrashReport(*report);
    startSessionLog(directory, start, versionText());
    installCrashReport(directory, start);
}

void recordGraphics(unsigned width, unsigned height)
{
    constexpr unsigned Vendor = 0x1F00, Renderer = 0x1F01, Version = 0x1F02; // GL_VENDOR, GL_RENDERER, GL_VERSION
    recordGraphicsForCrashReport(glString(Vendor), glString(Renderer), glString(Version), width, height);
}

} // namespace rz
