#pragma once
// The web service base URL taken apart for the HTTP client: "http://host[:port]/[path/]".
#include <cstdint>
#include <string>

namespace rz {

struct WebAddress {
    bool valid = false;
    std::string host;
    std::uint16_t port = 80;    // the scheme's default when the URL names none
    std::string basePath = "/"; // always begins and ends with "/"
};

WebAddress parseWebAddress(const std::string& baseUrl);

// The request target of `relativeUri` ("./php/…", "/img/…" or "img/…") below the base path.
std::string requestTarget(const WebAddress& address, const std::string& relativeUri);

} // namespace rz
