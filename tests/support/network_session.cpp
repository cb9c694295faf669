/*
 * Runs the client's network layer for the life of a test: the constructor sets RZ_SERVER_HOST and
 * resets the shared state before starting it, and the running flag lets stop() and the destructor
 * each run stopNetwork at most once.
 */
#include "tests/support/network_session.hpp"

#include "net/network.hpp"

#include <cstdlib>

namespace rz::test {

NetworkSession::NetworkSession(const std::string& serverAddress)
{
    ::setenv("RZ_SERVER_HOST", serverAddress.c_str(), 1);
    resetNetworkState();
    startNetwork();
    running = true;
}

NetworkSession::~NetworkSession()
{
    stop();
    resetNetworkState();
}

void NetworkSession::stop()
{
    if (running)
        stopNetwork();
    running = false;
}

} // namespace rz::test
