/*
 * A function-local static: it is created on the first call, and the whole process shares this one
 * mutex.
 */
#include "resources/image_decode_lock.hpp"

namespace rz {

std::mutex& imageDecodeMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace rz
