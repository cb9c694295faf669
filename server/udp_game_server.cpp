/*
 * Runs a UDP game server on one background thread that feeds datagrams to GameLogic and ticks it
 * at a fixed step. start parses the IPv4 host, binds a datagram socket and reads back the port
 * actually bound, and only then launches run. stop sets the atomic quit flag, joins the thread and
 * closes the socket afterwards; the destructor calls stop. Inside run, the replies that receive
 * and tick write into one shared Outbox are flushed by sendAll after each datagram and after each
 * tick, and sendAll also empties it.
 */
#include "server/udp_game_server.hpp"

#include "resources/log.hpp"
#include "resources/platform.hpp"
#include "server/match_session.hpp"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <exception>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rz::server {

namespace {

// Integer division truncates, so 5,123,456,789 ns gives 5123 ms. Tick scheduling and every
// timestamp passed to the logic come from here.
std::int64_t nowMilliseconds()
{
    return monotonicNanoseconds() / 1000000;
}

} // namespace

// ownedAccounts and ownedRecords are declared before logic, so they are built first and logic can
// take references to them. Reordering those fields would hand logic references to objects not yet
// constructed.
GameServer::GameServer(Database& database, const GameSettings& settings, std::string host, std::uint16_t port)
    : ownedAccounts(std::make_unique<DatabaseAccountDirectory>(database))
    , ownedRecords(std::make_unique<DatabaseMatchRecords>(database))
    , logic(*ownedAccounts, settings, simulatedMatchFactory(*ownedRecords))
    , host(std::move(host))
    , port(port)
{
}

// Borrows accounts instead of owning it, so the caller must keep it alive longer than the server.
// The owned pointers stay null here.
GameServer::GameServer(AccountDirectory& accounts, const GameSettings& settings, std::string host, std::uint16_t port,
                       MatchFactory matchFactory)
    : logic(accounts, settings, std::move(matchFactory))
    , host(std::move(host))
    , port(port)
{
}

GameServer::~GameServer()
{
    stop();
}

bool GameServer::start()
{
    // A second start while the thread runs returns true and binds nothing. Once stop has joined,
    // the thread is no longer joinable, so start binds again.
    if (thread.joinable())
        return true;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton accepts only a dotted IPv4 address, so a host name such as localhost is rejected
    // here rather than resolved.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        logLine("Game server: bad address " + host);
        return false;
    }
    socketHandle = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socketHandle < 0) {
        logLine(std::string("Game server: no socket: ") + std::strerror(errno));
        return false;
    }
    if (::bind(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        logLine("Game server: cannot bind " + host + ":" + std::to_string(port) + ": " + std::strerror(errno));
        ::close(socketHandle);
        // Reset to -1 so that stop and the destructor do not close the descriptor a second time.
        socketHandle = -1;
        return false;
    }
    socklen_t addressSize = sizeof address;
    // With port 0 the system picks a free port, and this records it for boundPort. If getsockname
    // fails, port keeps the value asked for.
    if (::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0)
        port = ntohs(address.sin_port);
    // Cleared because an earlier stop left it true; without this a restarted thread would exit at
    // once.
    quit = false;
    // Launched only once the socket is bound, since run uses socketHandle without checking it.
    thread = std::thread([this] { run(); });
    logLine("Game server listening on " + host + ":" + std::to_string(port));
    return true;
}

void GameServer::stop()
{
    quit = true;
    // run tests quit once per loop and poll waits at most 100 ms, so the join returns within about
    // one poll interval plus one pass of work.
    if (thread.joinable())
        thread.join();
    // Closed only after the join, so the thread never polls or sends on a closed or reused
    // descriptor.
    if (socketHandle >= 0) {
        ::close(socketHandle);
        socketHandle = -1;
    }
}

void GameServer::sendAll(Outbox& out)
{
    for (const Datagram& datagram : out) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // Endpoint holds address and port in host byte order, the reverse of the conversion made
        // when a datagram arrives, so a reply goes back to the exact sender.
        to.sin_addr.s_addr = htonl(datagram.to.address);
        to.sin_port = htons(datagram.to.port);
        // A failed send is a lost datagram, as on any UDP path; the protocol lives with those.
        ::sendto(socketHandle, datagram.bytes.data(), datagram.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
    }
    // Emptied so the next receive or tick starts from nothing and no datagram is sent twice.
    out.clear();
}

void GameServer::run()
{
    Outbox out;
    // Sized one byte beyond MaxDatagramBytes. With MSG_TRUNC the returned size is the datagram's
    // full length anyway, so anything longer than the limit is recognised and skipped below.
    std::uint8_t buffer[MaxDatagramBytes + 1];
    // The first tick is due at once.
    std::int64_t nextTickMs = nowMilliseconds();
    while (!quit) {
        const std::int64_t untilTick = nextTickMs - nowMilliseconds();
        pollfd waiting{socketHandle, POLLIN, 0};
        // Waits until the next tick but never more than 100 ms. With 40 ms to go the timeout is
        // 40; with 250 it is 100; an overdue tick (negative) gives 0, so poll returns at once.
        const int timeout = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(untilTick, 100)));
        // On a poll error (-1) or a timeout (0) the receive block is skipped and only the tick
        // check runs.
        const int ready = ::poll(&waiting, 1, timeout);
        try {
            if (ready > 0 && (waiting.revents & POLLIN)) {
                // Drain what is queued, but let ticks through even under a flood.
                for (int i = 0; i < 256; ++i) {
                    sockaddr_in from{};
                    socklen_t fromSize = sizeof from;
                    // MSG_TRUNC reports the datagram's real length, so an oversized one is seen as such.
                    const ssize_t size = ::recvfrom(socketHandle, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC,
                                                    reinterpret_cast<sockaddr*>(&from), &fromSize);
                    // With MSG_DONTWAIT an empty queue makes recvfrom fail with EAGAIN, which ends
                    // the drain.
                    if (size < 0)
                        break;
                    const Endpoint sender{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
                    const std::size_t length = static_cast<std::size_t>(size);
                    // Oversized datagrams are dropped without a reply; an empty one (length 0)
                    // still reaches the logic.
                    if (length <= MaxDatagramBytes)
                        logic.receive(sender, buffer, length, nowMilliseconds(), out);
                    // Flushing after each datagram sends answers without waiting for the drain to
                    // finish. It also keeps the Outbox from collecting up to 256 sets of replies.
                    sendAll(out);
                }
            }
            const std::int64_t now = nowMilliseconds();
            if (now >= nextTickMs) {
                logic.tick(now, out);
                sendAll(out);
                // Advancing from the previous deadline rather than from now keeps a steady
                // cadence: due at 1000 and run at 1003, the next is due at 1016. After a stall
                // with now at 1100, 1016 is already past, so the next tick moves to 1116.
                nextTickMs += TickMilliseconds;
                if (nextTickMs < now) // fell behind (a stall): do not try to catch up tick by tick
                    nextTickMs = now + TickMilliseconds;
            }
        } catch (const std::exception& error) {
            // A failing database answer costs one message, never the server.
            logLine(std::string("Game server error: ") + error.what());
            // Discards replies the failed call had half written, so they are not sent along with
            // the next datagram's answers.
            out.clear();
        }
    }
}

} // namespace rz::server
