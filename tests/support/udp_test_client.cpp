/*
 * Wraps one IPv4 UDP socket bound to a kernel-chosen port on a given local address and sends every
 * datagram to one fixed server address and port. receive is the only reader. It polls up to a
 * deadline, counts server Pings and, while answering is on, replies with a Pong and keeps waiting
 * instead of returning them. receiveUntil, waitFor and collect all build on receive. Each one
 * works out the time left from a single deadline, so the repeated waits never stretch the total.
 */
#include "tests/support/udp_test_client.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace rz::test {

namespace {

// Returns host byte order; callers convert with htonl. Text that is not a dotted IPv4 address,
// such as a host name, throws.
std::uint32_t parseAddress(const std::string& text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        throw std::runtime_error("not an IPv4 address: " + text);
    return ntohl(address.s_addr);
}

// Reads the first four bytes through wire::Reader, so the byte order is the codec's. A datagram
// shorter than that gives 0xFFFFFFFF, which no opcode comparison is meant to hit.
std::uint32_t opcodeOfBytes(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 4)
        return 0xFFFFFFFFu;
    wire::Reader reader(bytes);
    return reader.u32();
}

} // namespace

UdpTestClient::UdpTestClient(const std::string& server, std::uint16_t serverPortNumber, const std::string& local)
    : serverAddress(parseAddress(server))
    , serverPort(serverPortNumber)
{
    socketHandle = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socketHandle < 0)
        throw std::runtime_error("no UDP socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(parseAddress(local));
    // Port 0 lets the kernel choose a free port; getsockname below reads the choice back into
    // `port`.
    address.sin_port = 0;
    if (::bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socketHandle);
        throw std::runtime_error("cannot bind a UDP socket on " + local);
    }
    socklen_t size = sizeof address;
    ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
}

UdpTestClient::~UdpTestClient()
{
    if (socketHandle >= 0)
        ::close(socketHandle);
}

void UdpTestClient::sendBytes(const Bytes& bytes)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(serverAddress);
    to.sin_port = htons(serverPort);
    ::sendto(socketHandle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

std::optional<UdpTestClient::Bytes> UdpTestClient::receive(Millis timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{socketHandle, POLLIN, 0};
        // A negative time left is clamped to zero, so poll only checks without blocking. A timeout
        // or a poll error both give nothing.
        if (::poll(&waiting, 1, static_cast<int>(std::max<Millis::rep>(0, left.count()))) <= 0)
            return std::nullopt;
        // 65536 bytes is enough for any UDP payload, so no datagram is cut short.
        Bytes buffer(65536);
        const ssize_t size = ::recv(socketHandle, buffer.data(), buffer.size(), 0);
        if (size < 0)
            return std::nullopt;
        buffer.resize(static_cast<std::size_t>(size));
        // Every Ping is counted, whether it is answered or not; it is swallowed only while
        // answering is on.
        if (opcodeOfBytes(buffer) == wire::Ping) {
            ++pings;
            if (pingsAnswered) {
                sendBytes(wire::pongMessage().bytes());
                continue;
            }
        }
        return buffer;
    }
}

std::vector<UdpTestClient::Bytes> UdpTestClient::receiveUntil(const std::function<bool(const Bytes&)>& match,
                                                              Millis timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<Bytes> seen;
    for (;;) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        // On timeout the datagrams seen so far are discarded, so the result is empty rather than
        // partial.
        if (left.count() < 0)
            return {};
        std::optional<Bytes> next = receive(left);
        if (!next)
            return {};
        seen.push_back(*next);
        // The matching datagram is kept as the last element.
        if (match(seen.back()))
            return seen;
    }
}

std::vector<UdpTestClient::Bytes> UdpTestClient::receiveUntil(std::uint32_t opcode, Millis timeout)
{
    return receiveUntil([opcode](const Bytes& bytes) { return opcodeOfBytes(bytes) == opcode; }, timeout);
}

std::optional<UdpTestClient::Bytes> UdpTestClient::waitFor(std::uint32_t opcode, Millis timeout)
{
    std::vector<Bytes> seen = receiveUntil(opcode, timeout);
    if (seen.empty())
        return std::nullopt;
    // Only the match is returned; the datagrams before it are dropped.
    return seen.back();
}

std::vector<UdpTestClient::Bytes> UdpTestClient::collect(Millis window)
{
    const auto deadline = std::chrono::steady_clock::now() + window;
    std::vector<Bytes> seen;
    for (;;) {
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return seen;
        // A receive that times out just loops, and the window check above ends the loop.
        if (std::optional<Bytes> next = receive(left))
            seen.push_back(*next);
    }
}

} // namespace rz::test
