#pragma once
// A bare UDP peer for game-server tests: sends crafted datagrams to address:36810 and receives with
// deadlines. Server pings are answered and kept out of the way unless a test asks for them.
//
//   UdpTestClient client("127.0.4.1");
//   client.send(wire::identifyMessage("demo"));
//   auto stats = client.waitFor(wire::PlayerStats, 2s);
//   auto upToState = client.receiveUntil(wire::MatchUpdate, 2s); // everything up to and including it
#include "protocol/wire.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rz::test {

class UdpTestClient {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Millis = std::chrono::milliseconds;

    explicit UdpTestClient(const std::string& serverAddress, std::uint16_t serverPort = wire::ServerPort,
                           const std::string& localAddress = "127.0.0.1");
    ~UdpTestClient();
    UdpTestClient(const UdpTestClient&) = delete;
    UdpTestClient& operator=(const UdpTestClient&) = delete;

    void send(const wire::Writer& message) { sendBytes(message.bytes()); }
    void sendBytes(const Bytes& bytes);
    std::uint16_t localPort() const { return port; }

    // On (the default): a server Ping is answered with a Pong and not handed to the test. Off: pings are
    // handed over unanswered, as a silent peer would leave them.
    void answerPings(bool on) { pingsAnswered = on; }
    int pingsSeen() const { return pings; } // server pings received so far

    // The next datagram, or nothing at the deadline.
    std::optional<Bytes> receive(Millis timeout);
    // Datagrams up to and including the first that matches; empty when none matched before the deadline.
    std::vector<Bytes> receiveUntil(const std::function<bool(const Bytes&)>& match, Millis timeout);
    std::vector<Bytes> receiveUntil(std::uint32_t opcode, Millis timeout);
    std::optional<Bytes> waitFor(std::uint32_t opcode, Millis timeout);
    // Everything that arrives within the window.
    std::vector<Bytes> collect(Millis window);

private:
    int socketHandle = -1;
    std::uint32_t serverAddress = 0;
    std::uint16_t serverPort = 0;
    std::uint16_t port = 0;
    bool pingsAnswered = true;
    int pings = 0;
};

} // namespace rz::test
