#pragma once
// The practice server's log: one line per notable event on standard output, flushed, whole lines
// even when several threads write.
#include <string>

namespace rz::server {

void serverLog(const std::string& line);

} // namespace rz::server
