#pragma once
// The client's HTTP requests to the web service. Every call ends within its bounds: a service that
// cannot be reached, never answers, answers too slowly or sends too much counts as an empty answer.
#include "online/web_address.hpp"

#include <cstddef>
#include <string>

namespace rz {

struct WebCallLimits {
    int connectMilliseconds = 4000;
    int callMilliseconds = 10000;               // the whole call, connecting included
    std::size_t maxBodyBytes = 4 * 1024 * 1024; // a larger answer is dropped whole
};

// The bounds in force; tests shorten them. Set before any web call runs.
WebCallLimits& webCallLimits();

struct HttpResult {
    int status = 0; // 0: no well-formed answer (unreachable, timed out, too large, garbled)
    std::string body;
    bool succeeded() const { return status >= 200 && status <= 299; }
};

// One request over its own connection. `formBody` goes out as application/x-www-form-urlencoded
// when the method is POST.
HttpResult httpRequest(const WebAddress& address, const std::string& method, const std::string& target,
                       const std::string& formBody);

// The body of a successful (2xx) answer from the configured web service, else the empty string.
std::string webCall(const std::string& method, const std::string& relativeUri, const std::string& formBody);

} // namespace rz
