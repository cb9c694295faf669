/*
 * Runs a scriptable UDP game server on one loopback address for client tests. The constructor
 * binds the socket and starts receiveLoop on its own thread. That thread records each datagram in
 * the shared list and takes the first sender as the client. It then wakes waiters and runs any
 * automatic Pong and the Responder. Test code reads copies of that state under stateMutex and
 * waits on the arrivals condition. Sending always goes to the recorded client endpoint.
 */
#include "tests/support/fake_game_server.hpp"

#include <SFML/Network/SocketSelector.hpp>
#include <stdexcept>

namespace rz::test {

std::uint32_t ReceivedDatagram::opcode() const
{
    // Fewer than four bytes cannot hold an opcode; ~0u then serves as a marker that matches no
    // real opcode.
    if (bytes.size() < 4)
        return ~0u;
    wire::Reader reader(bytes);
    return reader.u32();
}

wire::Reader ReceivedDatagram::body() const
{
    if (bytes.size() < 4)
        return wire::Reader(nullptr, 0);
    return wire::Reader(bytes.data() + 4, bytes.size() - 4);
}

FakeGameServer::FakeGameServer(const std::string& address)
    : boundAddress(address)
{
    // The same test may be running from another build tree at this moment: wait for the address.
    const Clock::time_point deadline = Clock::now() + 60s;
    // Binding is retried every 50 ms for up to 60 s while another process holds the address, then
    // a runtime_error is thrown.
    while (socket.bind(wire::ServerPort, sf::IpAddress(address)) != sf::Socket::Done) {
        // Going on would point our client at whoever holds the address: stop the test here.
        if (Clock::now() >= deadline)
            throw std::runtime_error("fake game server could not bind " + address + ":36810");
        std::this_thread::sleep_for(50ms);
    }
    receiver = std::thread([this] { receiveLoop(); });
}

FakeGameServer::~FakeGameServer()
{
    // receiveLoop checks this flag after each 20 ms selector wait, so join returns within about
    // one wait period plus any running Responder.
    stopping.store(true);
    receiver.join();
}

void FakeGameServer::receiveLoop()
{
    sf::SocketSelector selector;
    selector.add(socket);
    std::vector<std::uint8_t> buffer(sf::UdpSocket::MaxDatagramSize);
    while (!stopping.load()) {
        if (!selector.wait(sf::milliseconds(20)))
            continue;
        ReceivedDatagram datagram;
        std::size_t size = 0;
        if (socket.receive(buffer.data(), buffer.size(), size, datagram.sender, datagram.senderPort)
            != sf::Socket::Done)
            continue;
        datagram.arrival = Clock::now();
        datagram.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size));
        // The Responder is copied under the lock and called after it is released, so it may call
        // received(), sendToClient() or setResponder() without deadlocking on stateMutex.
        Responder respond;
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            datagrams.push_back(datagram);
            // Only the first sender is kept; later senders, including strangers, are recorded but
            // never become the client until forgetClient().
            if (!client)
                client = std::make_pair(datagram.sender, datagram.senderPort);
            respond = responder;
        }
        arrivals.notify_all();
        // The Pong goes to the recorded client, not necessarily to the sender of this Ping.
        if (autoPong.load() && datagram.opcode() == wire::Ping)
            sendToClient(wire::message(wire::Pong).i32(wire::PongCheckValue));
        if (respond)
            respond(datagram, *this);
    }
}

std::vector<ReceivedDatagram> FakeGameServer::received() const
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return datagrams;
}

std::vector<ReceivedDatagram> FakeGameServer::receivedWith(std::uint32_t opcode) const
{
    std::vector<ReceivedDatagram> matching;
    // received() returns a copy, so its elements can be moved out without touching the shared
    // list.
    for (ReceivedDatagram& datagram : received())
        if (datagram.opcode() == opcode)
            matching.push_back(std::move(datagram));
    return matching;
}

int FakeGameServer::count(std::uint32_t opcode) const
{
    return static_cast<int>(receivedWith(opcode).size());
}

void FakeGameServer::clearReceived()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    datagrams.clear();
}

bool FakeGameServer::waitUntil(const std::function<bool()>& condition, Clock::duration timeout) const
{
    const Clock::time_point deadline = Clock::now() + timeout;
    // The condition is checked without holding stateMutex, since it usually calls accessors that
    // take that lock themselves.
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        // Wake on each arrival, and every few milliseconds for conditions on other state.
        std::unique_lock<std::mutex> lock(stateMutex);
        // The wait is capped at 5 ms, so conditions on state outside the datagram list are also
        // noticed promptly.
        arrivals.wait_for(lock, 5ms);
    }
    return true;
}

std::optional<ReceivedDatagram> FakeGameServer::waitForMessage(std::uint32_t opcode, Clock::duration timeout,
                                                               std::size_t from) const
{
    std::optional<ReceivedDatagram> found;
    waitUntil(
        [&] {
            // Only entries from index from onward are searched; e.g. with from = 3, a matching
            // datagram at index 1 is ignored.
            const std::vector<ReceivedDatagram> all = received();
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i].opcode() == opcode) {
                    found = all[i];
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

bool FakeGameServer::waitForCount(std::uint32_t opcode, int atLeast, Clock::duration timeout) const
{
    return waitUntil([&] { return count(opcode) >= atLeast; }, timeout);
}

bool FakeGameServer::syncWithClient(Clock::duration timeout)
{
    // The count is taken before the Ping is sent, so a Pong that was already recorded cannot end
    // the wait early.
    const std::size_t from = received().size();
    if (!sendToClient(wire::message(wire::Ping)))
        return false;
    return waitForMessage(wire::Pong, timeout, from).has_value();
}

std::optional<std::pair<sf::IpAddress, unsigned short>> FakeGameServer::clientEndpoint() const
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return client;
}

void FakeGameServer::forgetClient()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    client.reset();
}

bool FakeGameServer::sendBytesToClient(const std::vector<std::uint8_t>& bytes)
{
    const auto client = clientEndpoint();
    if (!client)
        return false;
    // Sends to the recorded endpoint; false both when nobody has written yet and when the send
    // itself fails.
    return socket.send(bytes.data(), bytes.size(), client->first, client->second) == sf::Socket::Done;
}

bool FakeGameServer::sendToClient(const wire::Writer& message)
{
    return sendBytesToClient(message.bytes());
}

bool FakeGameServer::sendToClientFrom(const std::string& otherAddress, const wire::Writer& message)
{
    const auto client = clientEndpoint();
    if (!client)
        return false;
    // A fresh socket on another address and any port, used for this one datagram and closed on
    // return.
    sf::UdpSocket stranger;
    if (stranger.bind(sf::Socket::AnyPort, sf::IpAddress(otherAddress)) != sf::Socket::Done)
        return false;
    return stranger.send(message.dataPointer(), message.size(), client->first, client->second) == sf::Socket::Done;
}

void FakeGameServer::answerPings(bool enabled)
{
    autoPong.store(enabled);
}

void FakeGameServer::setResponder(Responder newResponder)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    responder = std::move(newResponder);
}

bool eventually(const std::function<bool()>& condition, Clock::duration timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Size 6 is a four-byte opcode followed by two signed direction bytes, x then y.
int movesCarrying(const std::vector<ReceivedDatagram>& datagrams, std::int8_t x, std::int8_t y)
{
    int count = 0;
    for (const ReceivedDatagram& datagram : datagrams)
        if (datagram.opcode() == wire::PlayerMove && datagram.bytes.size() == 6
            && static_cast<std::int8_t>(datagram.bytes[4]) == x && static_cast<std::int8_t>(datagram.bytes[5]) == y)
            ++count;
    return count;
}

} // namespace rz::test
