#pragma once
// The graphics library's image decoder keeps its error state in a global and is not safe to run on
// two threads at once: every image decode in the process (asset store, avatars) holds this lock.
#include <mutex>

namespace rz {

std::mutex& imageDecodeMutex();

} // namespace rz
