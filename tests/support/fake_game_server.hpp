#pragma once
// A scriptable stand-in for the game server: a UDP socket on one loopback address, port 36810, that
// records every datagram it receives (bytes, sender, arrival time) and sends crafted datagrams back.
//
//   FakeGameServer server("127.0.2.1");
//   server.answerPings(true);                                    // optional auto-responses
//   auto ping = server.waitForMessage(wire::Ping, 2s);           // first Ping, or nullopt at the deadline
//   server.sendToClient(wire::message(wire::Pong).i32(13953));   // to the client that first wrote to us
//   EXPECT_TRUE(server.waitUntil([&] { return server.count(wire::Identify) == 1; }, 2s));
//
// Receiving runs on a thread of its own; every accessor copies out under a lock and may be used from any
// thread. Waits take a deadline and never sleep a fixed time.
#include "protocol/wire.hpp"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rz::test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct ReceivedDatagram {
    std::vector<std::uint8_t> bytes;
    sf::IpAddress sender;
    unsigned short senderPort = 0;
    Clock::time_point arrival;

    // The leading opcode; ~0u when the datagram is too short to hold one.
    std::uint32_t opcode() const;
    // A reader positioned after the opcode.
    wire::Reader body() const;
};

// The PlayerMove datagrams among `datagrams` that carry the direction (x, y).
int movesCarrying(const std::vector<ReceivedDatagram>& datagrams, std::int8_t x, std::int8_t y);

class FakeGameServer {
public:
    // Binds address:36810, waiting up to a minute while another process holds it (the same test run from
    // another build tree); throws std::runtime_error when it cannot, which ends the test as failed.
    explicit FakeGameServer(const std::string& address);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    const std::string& address() const { return boundAddress; }

    // ---- What arrived
    std::vector<ReceivedDatagram> received() const;
    std::vector<ReceivedDatagram> receivedWith(std::uint32_t opcode) const;
    int count(std::uint32_t opcode) const;
    void clearReceived();

    // ---- Waiting (each returns as soon as the condition holds, or gives up at the deadline)
    bool waitUntil(const std::function<bool()>& condition, Clock::duration timeout) const;
    // The first datagram with `opcode` at or after index `from` of received(), or nullopt at the deadline.
    std::optional<ReceivedDatagram> waitForMessage(std::uint32_t opcode, Clock::duration timeout,
                                                   std::size_t from = 0) const;
    bool waitForCount(std::uint32_t opcode, int atLeast, Clock::duration timeout) const;
    // Sends a Ping and waits for the client's Pong. The client handles datagrams in order, so when this
    // answers true everything sent to it before has been applied.
    bool syncWithClient(Clock::duration timeout = 3s);

    // ---- Sending
    // To the client: the first endpoint that sent us anything (since construction or forgetClient()), so a
    // stray sender cannot take its place; false when nobody has yet.
    bool sendToClient(const wire::Writer& message);
    bool sendBytesToClient(const std::vector<std::uint8_t>& bytes);
    // From a second socket on `otherAddress` (any port) to the client: a stranger posing as the server.
    bool sendToClientFrom(const std::string& otherAddress, const wire::Writer& message);
    std::optional<std::pair<sf::IpAddress, unsigned short>> clientEndpoint() const;
    // The next sender becomes the client (a restarted client process has a new port).
    void forgetClient();

    // ---- Scripted answers, run on the receiving thread for each datagram after it is recorded
    void answerPings(bool enabled); // Ping -> Pong 13953
    using Responder = std::function<void(const ReceivedDatagram&, FakeGameServer&)>;
    void setResponder(Responder responder);

private:
    void receiveLoop();

    std::string boundAddress;
    sf::UdpSocket socket;
    std::atomic<bool> stopping{false};
    std::atomic<bool> autoPong{false};
    std::thread receiver;

    mutable std::mutex stateMutex; // guards everything below
    mutable std::condition_variable arrivals;
    std::vector<ReceivedDatagram> datagrams;
    std::optional<std::pair<sf::IpAddress, unsigned short>> client;
    Responder responder;
};

// Polls `condition` every few milliseconds until it holds or the deadline passes.
bool eventually(const std::function<bool()>& condition, Clock::duration timeout);

} // namespace rz::test
