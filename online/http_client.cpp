#include "online/http_client.hpp"

#include "online/text.hpp"
#include "resources/runtime_config.hpp"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rz {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t MaxHeaderBytes = 64 * 1024;

class Socket {
public:
    Socket() = default;
    ~Socket()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int descriptor = -1;
};

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for `events` on the socket until the deadline; false on timeout or error.
bool waitFor(int descriptor, short events, Clock::time_point deadline)
{
    for (;;) {
        const int timeout = millisecondsUntil(deadline);
        if (timeout <= 0)
            return false;
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, timeout);
        if (ready > 0)
            return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool connectWithin(Socket& socket, const WebAddress& address, Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    if (::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return false;
    bool connected = false;
    for (addrinfo* candidate = found; candidate && !connected; candidate = candidate->ai_next) {
        if (socket.descriptor >= 0)
            ::close(socket.descriptor);
        socket.descriptor = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                     candidate->ai_protocol);
        if (socket.descriptor < 0)
            continue;
        if (::connect(socket.descriptor, candidate->ai_addr, candidate->ai_addrlen) == 0) {
            connected = true;
            break;
        }
        if (errno != EINPROGRESS || !waitFor(socket.descriptor, POLLOUT, deadline))
            continue;
        int error = 0;
        socklen_t length = sizeof(error);
        connected = ::getsockopt(socket.descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
    ::freeaddrinfo(found);
    return connected;
}

bool sendAll(int descriptor, const std::string& data, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t written = ::send(descriptor, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written > 0) {
            sent += static_cast<std::size_t>(written);
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(descriptor, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

struct ParsedHead {
    int status = 0;
    bool chunked = false;
    bool hasLength = false;
    std::size_t contentLength = 0;
    std::size_t bodyStart = 0;
};

// Parses the status line and headers once the blank line has arrived; false while incomplete or garbled.
bool parseHead(const std::string& received, ParsedHead& head)
{
    const std::size_t end = received.find("\r\n\r\n");
    if (end == std::string::npos)
        return false;
    head.bodyStart = end + 4;
    const std::vector<std::string> lines = split(received.substr(0, end), "\r\n");
    if (lines.empty() || lines[0].compare(0, 5, "HTTP/") != 0)
        return false;
    const std::size_t space = lines[0].find(' ');
    if (space == std::string::npos)
        return false;
    head.status = toIntLenient(lines[0].substr(space + 1, 3));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = toLower(trim(lines[i].substr(0, colon)));
        const std::string value = toLower(trim(lines[i].substr(colon + 1)));
        if (name == "content-length") {
            const long long length = std::atoll(value.c_str());
            head.hasLength = length >= 0;
            head.contentLength = head.hasLength ? static_cast<std::size_t>(length) : 0;
        } else if (name == "transfer-encoding" && value.find("chunked") != std::string::npos) {
            head.chunked = true;
        }
    }
    return head.status > 0;
}

bool endsWith(const std::string& text, const char* tail)
{
    const std::size_t length = std::strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

enum class ChunkState { Incomplete, Complete, Broken };

// Decodes a chunked body that may still be arriving.
ChunkState decodeChunked(const std::string& raw, std::string& body)
{
    body.clear();
    std::size_t at = 0;
    for (;;) {
        const std::size_t lineEnd = raw.find("\r\n", at);
        if (lineEnd == std::string::npos)
            return ChunkState::Incomplete;
        char* end = nullptr;
        const std::string sizeText = raw.substr(at, lineEnd - at);
        const unsigned long long size = std::strtoull(sizeText.c_str(), &end, 16);
        if (end == sizeText.c_str())
            return ChunkState::Broken;
        if (size == 0)
            return ChunkState::Complete;
        if (size > raw.size())
            return ChunkState::Incomplete; // also keeps the sum below from overflowing
        const std::size_t dataStart = lineEnd + 2;
        if (raw.size() < dataStart + size + 2)
            return ChunkState::Incomplete;
        body.append(raw, dataStart, static_cast<std::size_t>(size));
        at = dataStart + static_cast<std::size_t>(size) + 2;
    }
}

} // namespace

WebCallLimits& webCallLimits()
{
    static WebCallLimits limits;
    return limits;
}

HttpResult httpRequest(const WebAddress& address, const std::string& method, const std::string& target,
                       const std::string& formBody)
{
    const WebCallLimits limits = webCallLimits();
    const Clock::time_point start = Clock::now();
    const Clock::time_point callDeadline = start + std::chrono::milliseconds(limits.callMilliseconds);
    const Clock::time_point connectDeadline =
        std::min(callDeadline, start + std::chrono::milliseconds(limits.connectMilliseconds));
    HttpResult result;
    if (!address.valid)
        return result;

    Socket socket;
    if (!connectWithin(socket, address, connectDeadline))
        return result;

    std::string request = method + " " + target + " HTTP/1.1\r\nHost: " + address.host;
    if (address.port != 80)
        request += ":" + std::to_string(address.port);
    request += "\r\nConnection: close\r\nAccept: */*\r\n";
    if (method == "POST")
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   std::to_string(formBody.size()) + "\r\n";
    request += "\r\n";
    if (method == "POST")
        request += formBody;
    if (!sendAll(socket.descriptor, request, callDeadline))
        return result;

    std::string received;
    ParsedHead head;
    bool headDone = false;
    char buffer[16384];
    for (;;) {
        if (!headDone) {
            headDone = parseHead(received, head);
            if (!headDone && received.size() > MaxHeaderBytes)
                return result;
        }
        if (headDone) {
            const std::size_t bodyBytes = received.size() - head.bodyStart;
            if (bodyBytes > limits.maxBodyBytes + (head.chunked ? MaxHeaderBytes : 0))
                return result;
            if (head.chunked) {
                // Decoded once the last chunk has plausibly arrived, so that a long body costs linear time.
                std::string body;
                const ChunkState state = endsWith(received, "0\r\n\r\n")
                                             ? decodeChunked(received.substr(head.bodyStart), body)
                                             : ChunkState::Incomplete;
                if (state == ChunkState::Broken)
                    return result;
                if (state == ChunkState::Complete) {
                    result.status = head.status;
                    result.body = body.size() <= limits.maxBodyBytes ? body : std::string();
                    return result;
                }
            } else if (head.hasLength) {
                if (head.contentLength > limits.maxBodyBytes)
                    return result;
                if (bodyBytes >= head.contentLength) {
                    result.status = head.status;
                    result.body = received.substr(head.bodyStart, head.contentLength);
                    return result;
                }
            }
        }
        if (!waitFor(socket.descriptor, POLLIN, callDeadline))
            return result;
        const ssize_t count = ::recv(socket.descriptor, buffer, sizeof(buffer), 0);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            // Closed: a body without length or chunks ends here; anything else is cut short.
            if (headDone && !head.chunked && !head.hasLength) {
                result.status = head.status;
                result.body = received.substr(head.bodyStart);
            } else if (headDone && head.chunked) {
                std::string body;
                if (decodeChunked(received.substr(head.bodyStart), body) == ChunkState::Complete) {
                    result.status = head.status;
                    result.body = std::move(body);
                }
            }
            return result;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return result;
        }
    }
}

std::string webCall(const std::string& method, const std::string& relativeUri, const std::string& formBody)
{
    const WebAddress address = parseWebAddress(configuredWebUrl());
    HttpResult result = httpRequest(address, method, requestTarget(address, relativeUri), formBody);
    return result.succeeded() ? std::move(result.body) : std::string();
}

} // namespace rz
