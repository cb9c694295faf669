#pragma once

namespace rz {

// The control thread's body: wakes every 2 ms until the quit flag is set.
void controlThread();

} // namespace rz
