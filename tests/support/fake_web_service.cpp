#include "tests/support/fake_web_service.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace rz::test {

namespace {

// Sends with a short socket timeout so that a stopping service never waits on a client that reads nothing.
bool sendAll(int connection, const std::string& data, const std::atomic<bool>& stopping)
{
    // Loops until every byte is written. A timeout set by serve (EAGAIN) or an interrupt retries
    // unless stopping is set. A zero count or any other error gives false.
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE
        // ending the test process.
        const ssize_t count = ::send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && !stopping) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

const char* reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Codes other than 200, 404 and 500 get a generic reason phrase; clients read the number, not
    // the text.
    default: return "Status";
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // A non-hex character gives -1, which makes formDecode keep the '%' as a literal character.
    return -1;
}

std::string formDecode(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '+' is the form encoding of a space, and "%XY" with two hex digits becomes the single
        // byte 16*X+Y.
        if (text[i] == '+') {
            decoded.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0
                   && hexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

} // namespace

FakeWebService::FakeWebService(Behaviour chosen)
    : behaviour(chosen)
{
    // Binding to port 0 lets the system choose a free port; getsockname then reports which one, so
    // parallel tests never clash.
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("FakeWebService: cannot listen");
    listeningPort = ntohs(address.sin_port);
    acceptThread = std::thread([this] { acceptLoop(); });
}

FakeWebService::~FakeWebService()
{
    stopping = true;
    // The accept thread is joined first, so no new connection thread can be added after the list
    // is swapped out below.
    acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex);
        threads.swap(connectionThreads);
    }
    for (std::thread& thread : threads)
        thread.join();
    ::close(listener);
}

void FakeWebService::setAnswer(const std::string& target, int status, const std::string& body, int delayMilliseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    // A later call for the same target replaces the earlier answer.
    answers[target] = Answer{status, body, delayMilliseconds};
}

void FakeWebService::setResponder(Responder chosen)
{
    std::lock_guard<std::mutex> lock(mutex);
    responder = std::move(chosen);
}

std::string FakeWebService::webUrl() const
{
    return "http://127.0.0.1:" + std::to_string(listeningPort) + "/";
}

std::vector<FakeWebService::Request> FakeWebService::requests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

int FakeWebService::requestCount(const std::string& target) const
{
    std::lock_guard<std::mutex> lock(mutex);
    int count = 0;
    for (const Request& request : received)
        count += request.target == target ? 1 : 0;
    return count;
}

std::vector<std::pair<std::string, std::string>> FakeWebService::formFields(const std::string& body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // Splits on '&' and then on the first '='. E.g. "a=1&b" gives (a,1) and (b,""), and a trailing
    // '&' gives one more empty pair. An empty body gives no fields.
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string piece = body.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        if (equals == std::string::npos)
            fields.emplace_back(formDecode(piece), std::string());
        else
            fields.emplace_back(formDecode(piece.substr(0, equals)), formDecode(piece.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

bool FakeWebService::sleepUnlessStopping(int milliseconds) const
{
    // Checks stopping every 10 ms; returns false as soon as it sees the flag, so callers end their
    // reply instead of finishing it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (stopping)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopping;
}

void FakeWebService::acceptLoop()
{
    while (!stopping) {
        pollfd entry{listener, POLLIN, 0};
        // The 50 ms poll timeout lets the loop see stopping without a connection arriving.
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        std::lock_guard<std::mutex> lock(mutex);
        // The thread owns the connection and closes it when serve returns, on every path.
        connectionThreads.emplace_back([this, connection] {
            serve(connection);
            ::close(connection);
        });
    }
}

void FakeWebService::serve(int connection)
{
    // A 200 ms send timeout makes a blocked send return, so sendAll can notice stopping even when
    // the client reads nothing.
    timeval sendTimeout{0, 200 * 1000};
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof(sendTimeout));
    // Read the head, then as many body bytes as Content-Length says.
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    char buffer[4096];
    while (!stopping) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t at = data.find("Content-Length:");
                // "Content-Length:" is 15 characters, and strtoul skips the space after it. The
                // header is searched case-sensitively and only before the blank line. E.g. a head
                // ending at offset 100 with length 9 needs 113 bytes.
                wanted =
                    at != std::string::npos && at < headEnd ? std::strtoul(data.c_str() + at + 15, nullptr, 10) : 0;
            }
        }
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted)
            break;
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const ssize_t count = ::recv(connection, buffer, sizeof(buffer), 0);
        // If the peer closes or fails before the request is complete, the request is dropped
        // without being recorded.
        if (count <= 0)
            return;
        data.append(buffer, static_cast<std::size_t>(count));
    }
    if (stopping)
        return;

    Request request;
    const std::size_t lineEnd = data.find("\r\n");
    const std::string requestLine = data.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    // For "POST /x HTTP/1.1" this gives method "POST" and target "/x".
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.body = data.substr(headEnd + 4, wanted);
    Answer answer;
    Responder chooser;
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(request);
        // An exact target set by setAnswer wins; the Responder is consulted only when there is
        // none.
        const auto found = answers.find(request.target);
        if (found != answers.end())
            answer = found->second;
        else
            chooser = responder;
    }
    // The Responder runs outside the lock, and a nullopt reply leaves answer as it was declared.
    if (chooser)
        if (const std::optional<Reply> reply = chooser(request))
            answer = Answer{reply->status, reply->body, reply->delayMilliseconds};

    switch (behaviour) {
    case Behaviour::Answer:
        if (answer.delayMilliseconds > 0 && !sleepUnlessStopping(answer.delayMilliseconds))
            return;
        sendAll(connection,
                "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonOf(answer.status) + "\r\nContent-Length: "
                    + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body,
                stopping);
        return;
    case Behaviour::NeverAnswer:
        // Holds the connection open, sending nothing, until the service stops.
        while (sleepUnlessStopping(100)) { }
        return;
    case Behaviour::TrickleBytes: {
        // Promises 100000 body bytes but sends one byte a second, so a client sees a slow response
        // that never ends within a test.
        const std::string endless = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'x');
        for (char c : endless)
            if (!sendAll(connection, std::string(1, c), stopping) || !sleepUnlessStopping(1000))
                return;
        return;
    }
    case Behaviour::EndlessBody: {
        // No Content-Length is sent, so the body's end is unknown; 64 KiB blocks keep coming until
        // stopping or a failed send.
        if (!sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n", stopping))
            return;
        const std::string block(64 * 1024, 'x');
        while (!stopping && sendAll(connection, block, stopping)) { }
        return;
    }
    }
}

} // namespace rz::test
