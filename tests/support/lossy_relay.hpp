#pragma once
// A UDP relay that stands between the client and a game server and makes the link as bad as a test asks: it
// drops, delays, jitters and duplicates datagrams in both directions (independent delays reorder them), or
// drops everything for a blackout. It listens on its own loopback address and the game port and forwards to the
// server on another address; the server's answers leave from the address the client talks to, so the client
// takes them for its server's. One client at a time.
//
//   LossyRelay relay("127.0.12.41", "127.0.12.40");
//   relay.setConditions({0.10, 80, 40});   // 10 % loss each way, 80 +- 40 ms
//   relay.setBlackout(true);               // nothing passes
#include "protocol/wire.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace rz::test {

struct LinkConditions {
    double lossFraction = 0.0;      // of the datagrams in each direction, dropped
    int delayMilliseconds = 0;      // added to every datagram ...
    int jitterMilliseconds = 0;     // ... plus or minus up to this much, drawn for each one
    double duplicateFraction = 0.0; // of the datagrams that pass, sent twice (each copy with its own delay)
};

class LossyRelay {
public:
    LossyRelay(const std::string& listenAddress, const std::string& serverAddress,
               std::uint16_t port = wire::ServerPort, unsigned seed = 1);
    ~LossyRelay();
    LossyRelay(const LossyRelay&) = delete;
    LossyRelay& operator=(const LossyRelay&) = delete;

    void setConditions(const LinkConditions& conditions);
    void setBlackout(bool on);

    // Datagrams seen and dropped so far, both directions together.
    int forwarded() const { return forwardedCount.load(); }
    int dropped() const { return droppedCount.load(); }

private:
    struct Pending {
        std::int64_t dueMicroseconds = 0;
        bool towardServer = false;
        std::vector<std::uint8_t> bytes;
    };

    void run();
    void take(int socket, bool towardServer);
    void deliverDue();
    std::int64_t nowMicroseconds() const;

    int clientSide = -1; // bound to listenAddress:port; the client talks to it
    int serverSide = -1; // bound to listenAddress:any; talks to the server
    std::uint32_t serverAddressValue = 0;
    std::uint16_t serverPort = 0;
    bool clientKnown = false;
    std::uint32_t clientAddress = 0;
    std::uint16_t clientPort = 0;

    std::mutex conditionsMutex; // guards conditions, blackout and random
    LinkConditions conditions;
    bool blackout = false;
    std::mt19937 random;

    std::vector<Pending> pending; // relay thread only
    std::atomic<int> forwardedCount{0};
    std::atomic<int> droppedCount{0};
    std::atomic<bool> stopping{false};
    std::thread worker;
};

} // namespace rz::test
