#pragma once
// The bodies the web service answers with, in the formats the client reads.
#include "server/database.hpp"

#include <string>

namespace rz::server {

// "key=value" lines, each ended by "\n" alone. The public profile leaves the real name out.
std::string loginRecordLines(const Account& account);
std::string publicRecordLines(const Account& account);

// "global:" followed by the eight counters, separated by ":".
std::string globalStatisticsLine(const Statistics& totals);

} // namespace rz::server
