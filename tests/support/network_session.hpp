#pragma once
// Runs the client's real network layer (socket, packet thread, control thread) against a server address
// for the lifetime of the object; resets the shared connection and lobby state before and after.
#include <string>

namespace rz::test {

class NetworkSession {
public:
    // Points RZ_SERVER_HOST at `serverAddress`, then startNetwork().
    explicit NetworkSession(const std::string& serverAddress);
    ~NetworkSession(); // stopNetwork(), if stop() was not called
    void stop();

private:
    bool running = false;
};

} // namespace rz::test
