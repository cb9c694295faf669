#include "online/web_address.hpp"

namespace rz {

WebAddress parseWebAddress(const std::string& baseUrl)
{
    WebAddress address;
    std::string rest = baseUrl;
    const std::string scheme = "http://";
    // Any other scheme is refused. A string with no "://" is read as starting at the host.
    if (rest.compare(0, scheme.size(), scheme) == 0)
        rest = rest.substr(scheme.size());
    else if (rest.find("://") != std::string::npos)
        return address; // plain HTTP only

    const std::size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    address.basePath = slash == std::string::npos ? "/" : rest.substr(slash);
    if (address.basePath.back() != '/')
        address.basePath += '/';

    // The last colon splits off the port: "host:8080/api" gives host "host", port 8080 and base
    // path "/api/".
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos) {
        const std::string digits = authority.substr(colon + 1);
        authority = authority.substr(0, colon);
        // Capping the digits at five keeps the loop from overflowing; 65536 to 99999 then fail the
        // range check below.
        if (digits.empty() || digits.size() > 5)
            return address;
        unsigned long port = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return address;
            port = port * 10 + static_cast<unsigned long>(c - '0');
        }
        if (port == 0 || port > 65535)
            return address;
        address.port = static_cast<std::uint16_t>(port);
    }
    if (authority.empty())
        return address;
    address.host = authority;
    address.valid = true;
    return address;
}

std::string requestTarget(const WebAddress& address, const std::string& relativeUri)
{
    std::string uri = relativeUri;
    // Leading slashes go so that the base path's trailing slash is the only one: base "/api/" with
    // "/img/a.png" gives "/api/img/a.png".
    while (!uri.empty() && uri[0] == '/')
        uri.erase(0, 1);
    return address.basePath + uri;
}

} // namespace rz
