/*
 * Copies every console line, with tokens redacted, into a per-session log file and the crash ring.
 * startSessionLog installs copyConsole as the console sink, prunes older stamped files, creates a
 * new file and hands its descriptor to the shared ConsoleCopy. copyConsole then gathers fragments
 * into whole lines, redacts them with the registered secrets and writes them out. stopSessionLog
 * removes the sink first, then closes the file and forgets the pending text, the secrets and the
 * ring. The console log lock is always taken before the copy's mutex.
 */
#include "resources/session_log.hpp"

#include "resources/file_stamp.hpp"
#include "resources/log.hpp"
#include "resources/log_redaction.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace rz {

namespace {

// Session logs get names like rorezido-20261213-064512.log, or -2 to -99 before the suffix when
// that name is already taken.
const char* const SessionLogPrefix = "rorezido-";
const char* const SessionLogSuffix = ".log";

struct ConsoleCopy {
    std::mutex mutex; // taken inside the console log's lock, never the other way round
    // -1 while there is no file; lines then reach only the ring.
    int fd = -1;
    std::string pending; // a fragment waiting for the rest of its line
    std::vector<std::string> secrets;
};
ConsoleCopy& consoleCopy()
{
    static ConsoleCopy* copy = new ConsoleCopy; // never destroyed: a line logged during exit still finds it
    return *copy;
}
RecentLines recentLines; // a fixed block: the crash handler reads it in place

// Interrupted writes are retried; any other failure, or a zero-byte write, stops with the rest
// left unwritten.
void writeAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // a full disk loses log lines, never the game
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Whole lines only: a fragment joins the line that completes it, so a token split across both is still found.
void copyConsole(const std::string& text, bool endsLine)
{
    ConsoleCopy& copy = consoleCopy();
    std::lock_guard<std::mutex> lock(copy.mutex);
    copy.pending += text;
    if (!endsLine)
        return;
    // The whole pending text is redacted at once, so the fragment "tok" followed by the line
    // "en=abc" gives "token=[token]". The ring gets the line even when there is no file, and the
    // copy's mutex keeps its push to one writer.
    const std::string line = redactTokens(copy.pending, copy.secrets);
    copy.pending.clear();
    recentLines.push(line);
    if (copy.fd >= 0)
        writeAll(copy.fd, line + "\n");
}

// The sort key of a stamped name: the stamp, then the number after it (none counts as 1).
bool stampedKey(const std::string& name, const std::string& prefix, const std::string& suffix,
                std::pair<std::string, int>& key)
{
    // "rorezido-20261213-064512-3.log" gets the key {"20261213-064512", 3}; an unnumbered name
    // gets 1, so it sorts before "-2".
    if (name.size() < prefix.size() + FileStampLength + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string stamp = name.substr(prefix.size(), FileStampLength);
    if (stamp[8] != '-' || std::count_if(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }) != 14)
        return false;
    const std::string rest =
        name.substr(prefix.size() + FileStampLength, name.size() - prefix.size() - FileStampLength - suffix.size());
    int number = 1;
    if (!rest.empty()) {
        // The tail must be '-' followed by 1 to 5 digits, so stoi always fits in an int.
        if (rest[0] != '-' || rest.size() < 2 || rest.size() > 6
            || !std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        number = std::stoi(rest.substr(1));
    }
    key = {stamp, number};
    return true;
}

} // namespace

std::vector<std::string> stampedFiles(const std::string& directory, const std::string& prefix,
                                      const std::string& suffix)
{
    std::vector<std::pair<std::pair<std::string, int>, std::string>> found;
    std::error_code error;
    // A directory that cannot be opened gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        std::pair<std::string, int> key;
        if (stampedKey(name, prefix, suffix, key))
            found.push_back({key, entry.path().string()});
    }
    // Stamps of fixed-width digits compare as text in time order, so this sorts oldest first, then
    // by number.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const auto& file : found)
        paths.push_back(file.second);
    return paths;
}

void removeOldStampedFiles(const std::string& directory, const std::string& prefix, const std::string& suffix,
                           std::size_t keep)
{
    const std::vector<std::string> files = stampedFiles(directory, prefix, suffix);
    // Written as index + keep so that nothing underflows: with 7 files and keep 4, indexes 0 to 2
    // are removed; keep 0 removes them all.
    for (std::size_t index = 0; index + keep < files.size(); ++index) {
        std::error_code error;
        std::filesystem::remove(files[index], error); // another client may have removed it already
    }
}

int createStampedFile(const std::string& directory, const std::string& prefix, const std::string& stamp,
                      const std::string& suffix, std::string& path)
{
    for (int number = 1; number <= 99; ++number) {
        path = directory + "/" + prefix + stamp + (number > 1 ? "-" + std::to_string(number) : "") + suffix;
        // O_EXCL gives two clients that start in the same second different names. Any error other
        // than EEXIST returns -1 at once with errno set; after 99 taken names, errno is EEXIST.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::optional<std::string> startSessionLog(const std::string& directory, std::time_t start,
                                           const std::string& firstLine)
{
    setLogSink(&copyConsole); // the crash ring is fed even without a file
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (!error) // room for the new one among the newest
        removeOldStampedFiles(directory, SessionLogPrefix, SessionLogSuffix, KeptSessionLogs - 1);
    std::string path;
    const int fd =
        error ? -1 : createStampedFile(directory, SessionLogPrefix, fileStamp(start), SessionLogSuffix, path);
    if (fd < 0) {
        const std::string reason = error ? error.message() : std::strerror(errno);
        std::fprintf(stderr, "rorezido: cannot write log files in %s (%s); running without them\n", directory.c_str(),
                     reason.c_str());
        return std::nullopt;
    }
    // The first line goes straight to the file before the fd is published, so it leads the file
    // and never enters the ring; lines logged before this point reached only the ring.
    ConsoleCopy& copy = consoleCopy();
    std::lock_guard<std::mutex> lock(copy.mutex);
    writeAll(fd, redactTokens(firstLine, copy.secrets) + "\n");
    copy.fd = fd;
    return path;
}

void stopSessionLog()
{
    // Removing the sink first waits for any copy in progress and stops new ones before the file is
    // closed.
    setLogSink(nullptr);
    ConsoleCopy& copy = consoleCopy();
    std::lock_guard<std::mutex> lock(copy.mutex);
    if (copy.fd >= 0)
        ::close(copy.fd);
    copy.fd = -1;
    copy.pending.clear();
    copy.secrets.clear();
    recentLines.clear();
}

void addLogSecret(const std::string& secret)
{
    // Empty secrets are dropped, and a secret only covers lines copied after it is added.
    if (secret.empty())
        return;
    ConsoleCopy& copy = consoleCopy();
    std::lock_guard<std::mutex> lock(copy.mutex);
    copy.secrets.push_back(secret);
}

// The crash handler reads this ring without taking any lock.
const RecentLines& recentConsoleLines()
{
    return recentLines;
}

} // namespace rz
