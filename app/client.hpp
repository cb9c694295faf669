#pragma once

namespace rz {

// Start-up, frame loop and shutdown; returns the process exit status.
int runClient(int argc, char** argv);

} // namespace rz
