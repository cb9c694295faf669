/*
 * Writes each log line and its newline under one mutex, then flushes, so lines never interleave.
 */
#include "server/server_log.hpp"

#include <cstdio>
#include <mutex>

namespace rz::server {

namespace {
std::mutex serverLogMutex;
}

void serverLog(const std::string& line)
{
    std::lock_guard<std::mutex> lock(serverLogMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace rz::server
