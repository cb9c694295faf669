#pragma once

namespace rz {

// The packet thread's body: pings on its timer, receives and dispatches the server's datagrams, and
// says Goodbye as it ends. Returns within one selector wait (1 s) of the quit flag.
void packetThread();

} // namespace rz
