#pragma once
// SIGINT and SIGTERM ask the frame loop to close the window, so that shutdown runs as for Closed.
namespace rz {

void installCloseSignals();
// True once a close signal arrived.
bool closeRequested();

} // namespace rz
