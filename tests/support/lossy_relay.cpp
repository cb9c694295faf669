/*
 * Runs a UDP relay on its own thread. Datagrams arriving on the client socket go to the server;
 * datagrams on the server-facing socket go back to the last client seen. take() receives one
 * datagram and decides, under conditionsMutex, whether to drop it or queue one or two delayed
 * copies; deliverDue() then sends whatever has fallen due, in order of due time. Conditions and
 * blackout may change from any thread, while pending and the client address belong to the relay
 * thread.
 */
#include "tests/support/lossy_relay.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace rz::test {

namespace {

// Makes a datagram socket bound to address:port, where port 0 lets the system choose; on a bad
// address or a failed bind it closes the socket before throwing.
int boundSocket(const std::string& address, std::uint16_t port)
{
    const int socketDescriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socketDescriptor < 0)
        throw std::runtime_error("relay: no socket");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1
        || ::bind(socketDescriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(socketDescriptor);
        throw std::runtime_error("relay: cannot bind " + address + ":" + std::to_string(port));
    }
    return socketDescriptor;
}

} // namespace

LossyRelay::LossyRelay(const std::string& listenAddress, const std::string& serverAddress, std::uint16_t port,
                       unsigned seed)
    : serverPort(port)
    , random(seed)
{
    in_addr server{};
    if (::inet_pton(AF_INET, serverAddress.c_str(), &server) != 1)
        throw std::runtime_error("relay: bad server address " + serverAddress);
    serverAddressValue = server.s_addr;
    clientSide = boundSocket(listenAddress, port);
    // With port 0 the server sees the relay at a system-chosen port, and its replies arrive on
    // this socket.
    serverSide = boundSocket(listenAddress, 0);
    // The thread starts last, once both sockets exist and the server address is known.
    worker = std::thread([this] { run(); });
}

LossyRelay::~LossyRelay()
{
    stopping = true;
    // Joins before closing, so run() never polls or sends on a closed descriptor; the loop notices
    // the flag within about 10 ms.
    worker.join();
    ::close(clientSide);
    ::close(serverSide);
}

void LossyRelay::setConditions(const LinkConditions& newConditions)
{
    std::lock_guard<std::mutex> lock(conditionsMutex);
    conditions = newConditions;
}

void LossyRelay::setBlackout(bool on)
{
    std::lock_guard<std::mutex> lock(conditionsMutex);
    blackout = on;
}

std::int64_t LossyRelay::nowMicroseconds() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void LossyRelay::run()
{
    while (!stopping) {
        // Wake for the next datagram that falls due, or every 10 ms to see the stop flag.
        int timeout = 10;
        if (!pending.empty()) {
            const std::int64_t next =
                std::min_element(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
                    return a.dueMicroseconds < b.dueMicroseconds;
                })->dueMicroseconds;
            // Sleeps until the earliest due time, but never more than 10 ms or less than 0: a
            // datagram due in 3.7 ms gives a 3 ms timeout, and one already late gives 0.
            timeout = static_cast<int>(std::clamp<std::int64_t>((next - nowMicroseconds()) / 1000, 0, 10));
        }
        pollfd sockets[2] = {{clientSide, POLLIN, 0}, {serverSide, POLLIN, 0}};
        if (::poll(sockets, 2, timeout) > 0) {
            if (sockets[0].revents & POLLIN)
                take(clientSide, true);
            if (sockets[1].revents & POLLIN)
                take(serverSide, false);
        }
        deliverDue();
    }
}

void LossyRelay::take(int socketDescriptor, bool towardServer)
{
    // A datagram longer than 2048 bytes is cut to this length by recvfrom.
    std::vector<std::uint8_t> bytes(2048);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t size = ::recvfrom(socketDescriptor, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (size < 0)
        return;
    bytes.resize(static_cast<std::size_t>(size));
    // Only client traffic teaches the relay where the client is; server replies queued before that
    // are discarded at delivery without being counted.
    if (towardServer) {
        clientKnown = true;
        clientAddress = from.sin_addr.s_addr;
        clientPort = from.sin_port;
    }

    std::lock_guard<std::mutex> lock(conditionsMutex);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The loss draw is made only outside a blackout; a dropped datagram counts in droppedCount and
    // queues nothing.
    if (blackout || unit(random) < conditions.lossFraction) {
        ++droppedCount;
        return;
    }
    const int copies = unit(random) < conditions.duplicateFraction ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
        std::uniform_int_distribution<int> jitter(-conditions.jitterMilliseconds, conditions.jitterMilliseconds);
        // Each copy draws its own jitter and a negative sum clamps to 0: delay 80 with jitter 40
        // gives 40 to 120 ms, delay 10 with jitter 40 gives 0 to 50 ms.
        const int delay = std::max(0, conditions.delayMilliseconds + jitter(random));
        pending.push_back({nowMicroseconds() + delay * 1000LL, towardServer, bytes});
    }
}

void LossyRelay::deliverDue()
{
    const std::int64_t now = nowMicroseconds();
    // Due datagrams move to the end with the rest kept in arrival order, then leave sorted by due
    // time.
    auto due = std::stable_partition(pending.begin(), pending.end(),
                                     [&](const Pending& datagram) { return datagram.dueMicroseconds > now; });
    std::vector<Pending> leaving(std::make_move_iterator(due), std::make_move_iterator(pending.end()));
    pending.erase(due, pending.end());
    std::sort(leaving.begin(), leaving.end(),
              [](const Pending& a, const Pending& b) { return a.dueMicroseconds < b.dueMicroseconds; });
    for (const Pending& datagram : leaving) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        int socketDescriptor = serverSide;
        if (datagram.towardServer) {
            to.sin_addr.s_addr = serverAddressValue;
            to.sin_port = htons(serverPort);
        } else {
            if (!clientKnown)
                continue;
            to.sin_addr.s_addr = clientAddress;
            to.sin_port = clientPort;
            socketDescriptor = clientSide;
        }
        ::sendto(socketDescriptor, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
        ++forwardedCount;
    }
}

} // namespace rz::test
