#pragma once
// The practice account web service: login by token, public profiles, rank colours, global
// statistics and avatar pictures over HTTP on loopback, answered from the database.
#include <memory>
#include <string>

namespace rz::server {

class Database;

class WebService {
public:
    explicit WebService(Database& database);
    ~WebService(); // stops the service
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Binds host:port (port 0 picks a free one) and answers on a thread of its own from then on.
    // False when the address cannot be bound.
    bool start(const std::string& host, int port);
    int port() const;
    // Ends the listener and waits for it; requests in progress are finished first.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace rz::server
