#pragma once
// SIGINT and SIGTERM ask the practice server to end; the main thread waits for that request.
namespace rz::server {

void installShutdownHandlers();
bool shutdownRequested();
// Returns once a shutdown was requested (checked every 50 ms, so the server ends well within a second).
void waitForShutdownRequest();

} // namespace rz::server
