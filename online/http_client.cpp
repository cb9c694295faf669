#include "online/http_client.hpp"

#include "online/call_watchdog.hpp"
#include "resources/runtime_config.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>

namespace rz {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Connecting is tried in slices of this length, each a fresh attempt, so that a caller told to stop is
// not held for the whole connect bound by a host that never answers.
constexpr Milliseconds ConnectSlice(250);

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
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
    const Clock::time_point callDeadline = start + Milliseconds(limits.callMilliseconds);
    const Clock::time_point connectDeadline = std::min(callDeadline, start + Milliseconds(limits.connectMilliseconds));
    const std::atomic<bool>* cancel = threadCancelFlag();
    HttpResult result;
    if (!address.valid)
        return result;

    for (;;) {
        const Clock::time_point now = Clock::now();
        if (cancelled(cancel) || now >= connectDeadline)
            return result;
        const auto connectFor = std::min(ConnectSlice, std::chrono::duration_cast<Milliseconds>(connectDeadline - now));
        const auto callFor = std::max(Milliseconds(1), std::chrono::duration_cast<Milliseconds>(callDeadline - now));

        httplib::Client client(address.host, address.port);
        client.set_connection_timeout(connectFor);
        client.set_read_timeout(callFor);
        client.set_write_timeout(callFor);
        client.set_keep_alive(false);
        client.set_follow_location(false);
        client.set_decompress(false); // the body as sent: its size is what the cap counts

        httplib::Request request;
        request.method = method;
        request.path = target;
        if (method == "POST") {
            request.body = formBody;
            request.set_header("Content-Type", "application/x-www-form-urlencoded");
        }
        int status = 0;
        bool tooLarge = false;
        std::string body;
        request.response_handler = [&](const httplib::Response& response) {
            status = response.status;
            // A declared length over the cap is refused before any of it is read.
            if (response.has_header("Content-Length")
                && response.get_header_value<std::uint64_t>("Content-Length") > limits.maxBodyBytes)
                tooLarge = true;
            return !tooLarge;
        };
        request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
            if (body.size() + length > limits.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        };

        httplib::Result answer = [&] {
            const CallWatch watch(callDeadline, cancel, [&client] { client.stop(); });
            return client.send(request);
        }();
        if (answer) {
            if (tooLarge || cancelled(cancel) || Clock::now() > callDeadline)
                return result;
            result.status = status != 0 ? status : answer->status;
            result.body = std::move(body);
            return result;
        }
        // Only a connect that ran out of its slice is tried again; refusals and broken answers are final.
        if (answer.error() != httplib::Error::ConnectionTimeout)
            return result;
    }
}

std::string webCall(const std::string& method, const std::string& relativeUri, const std::string& formBody)
{
    const WebAddress address = parseWebAddress(configuredWebUrl());
    HttpResult result = httpRequest(address, method, requestTarget(address, relativeUri), formBody);
    return result.succeeded() ? std::move(result.body) : std::string();
}

} // namespace rz
