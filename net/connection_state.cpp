/*
 * One state shared by all threads, built at the first call.
 */
#include "net/connection_state.hpp"

namespace rz {

ConnectionState& connection()
{
    static ConnectionState state;
    return state;
}

} // namespace rz
