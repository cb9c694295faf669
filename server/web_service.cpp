/*
 * Serves the account web service with cpp-httplib behind a private Impl. The constructor registers
 * two routes: POST requests for php endpoint names go to answerEndpoint, which answers text from
 * Database lookups. GET requests for avatar files go to answerAvatar, which returns PNG emblems
 * drawn once and cached per account. start binds first and then runs the listen loop on its own
 * thread; stop stops the library server and joins that thread, and the destructor calls stop.
 * Request handlers may run on several library threads at once and share the avatar cache, hence
 * its mutex.
 */
#include "server/web_service.hpp"

#include "server/avatar_emblem.hpp"
#include "server/database.hpp"
#include "server/rank_tiers.hpp"
#include "resources/log.hpp"
#include "server/web_answers.hpp"

#include <httplib.h>

#include <sys/socket.h>

#include <map>
#include <mutex>
#include <thread>

namespace rz::server {

namespace {

constexpr std::size_t MaxRequestBody = 64 * 1024; // the client's forms are a few short fields
// Caps the length that isDecimal accepts, which also keeps the std::stoi call below within int
// range.
constexpr std::size_t MaxAccountIdDigits = 5;     // ids stay below 65536

bool isDecimal(const std::string& text)
{
    // Only one to five ASCII digits pass. "42" and "00042" are accepted (both parse to 42), while
    // "", "-1", "4a" and "123456" are refused.
    if (text.empty() || text.size() > MaxAccountIdDigits)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void answerText(httplib::Response& response, const std::string& body)
{
    response.set_content(body, "text/plain");
}

} // namespace

struct WebService::Impl {
    Database& database;
    httplib::Server http;
    std::thread listener;
    // Holds -1 until start binds; port() reports this value.
    int boundPort = -1;

    std::mutex avatarMutex; // emblems are drawn once per account and kept
    // Keyed by account id. An empty string marks an entry that has been created but not yet drawn.
    std::map<std::int32_t, std::string> avatarPngs;
    std::string defaultPng;

    explicit Impl(Database& db)
        : database(db)
    {
    }

    // Unknown names, and gearstats without op=3, answer 404. A token or user name that matches no
    // account still answers 200 with an empty body.
    void answerEndpoint(const std::string& name, const httplib::Request& request, httplib::Response& response)
    {
        if (name == "stest") {
            const auto account = database.accountByToken(request.get_param_value("token"));
            answerText(response, account ? loginRecordLines(*account) : std::string());
        } else if (name == "userpublicdata") {
            const auto account = database.accountByUserName(request.get_param_value("username"));
            answerText(response, account ? publicRecordLines(*account) : std::string());
        } else if (name == "rankdata") {
            // atoi yields 0 for a missing or non-numeric rank, so such a request gets the colour
            // text of rankTierOf(0).
            const std::int32_t rank = std::atoi(request.get_param_value("rank").c_str());
            answerText(response, rankTierOf(rank).colourText);
        } else if (name == "gearstats" && request.get_param_value("op") == "3") {
            answerText(response, globalStatisticsLine(database.globalStatistics()));
        } else {
            response.status = 404;
        }
    }

    void answerAvatar(const std::string& file, httplib::Response& response)
    {
        if (file == "default.jpg") {
            // The lock is held while drawing, so concurrent first requests draw the default
            // picture only once.
            std::lock_guard<std::mutex> lock(avatarMutex);
            if (defaultPng.empty())
                defaultPng = defaultAvatarPng();
            // A PNG under the historical name: the client decodes by content, not by name.
            response.set_content(defaultPng, "image/png");
            return;
        }
        // Anything other than default.jpg must be a short decimal account id, which refuses names
        // like "12.png".
        if (!isDecimal(file)) {
            response.status = 404;
            return;
        }
        // The database lookup runs outside the lock, so a slow query does not hold up other avatar
        // requests.
        const auto account = database.accountById(std::stoi(file));
        if (!account) {
            response.status = 404;
            return;
        }
        std::lock_guard<std::mutex> lock(avatarMutex);
        // operator[] creates an empty entry on first use, and it is filled under the same lock, so
        // each account's emblem is drawn once. The emblem uses the rank tier at drawing time; the
        // entry is kept, so later rank changes are not redrawn.
        std::string& png = avatarPngs[account->id];
        if (png.empty())
            png = avatarEmblemPng(account->id, rankTierOf(account->rank).colourText);
        response.set_content(png, "image/png");
    }
};

WebService::WebService(Database& database)
    : impl(std::make_unique<Impl>(database))
{
    httplib::Server& http = impl->http;
    // SO_REUSEADDR only: the library's default also sets SO_REUSEPORT, which would let a second
    // server share a busy port silently instead of failing to start.
    http.set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // The library refuses larger bodies before they reach a handler.
    http.set_payload_max_length(MaxRequestBody);
    // Each connection serves one request and is then closed, so no idle keep-alive connection
    // lingers.
    http.set_keep_alive_max_count(1);
    // Matches paths such as /php/endpoints/stest.php or /./php/endpoints/stest.php. The first
    // capture is the endpoint name, made of letters, digits and underscores only.
    http.Post(R"(/(?:\./)?php/endpoints/([A-Za-z0-9_]+)\.php)",
              [this](const httplib::Request& request, httplib::Response& response) {
                  impl->answerEndpoint(request.matches[1], request, response);
              });
    // The capture cannot contain a slash, so only a single file name under /img/avatars/ reaches
    // answerAvatar.
    http.Get(R"(/img/avatars/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        impl->answerAvatar(request.matches[1], response);
    });
    // Any exception from a handler, such as a database failure or one from std::stoi, becomes a
    // bare 500.
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) { response.status = 500; });
    // Produces lines such as "HTTP GET /img/avatars/60000 404 0 bytes", the form the avatar tests
    // wait for.
    http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        rz::logLine("HTTP " + request.method + " " + request.path + " " + std::to_string(response.status) + " "
                    + std::to_string(response.body.size()) + " bytes");
    });
}

WebService::~WebService()
{
    stop();
}

bool WebService::start(const std::string& host, int port)
{
    // bind_to_any_port returns the chosen port or -1. bind_to_port only reports success, so the
    // requested port is recorded instead.
    if (port == 0)
        impl->boundPort = impl->http.bind_to_any_port(host);
    else
        impl->boundPort = impl->http.bind_to_port(host, port) ? port : -1;
    if (impl->boundPort < 0)
        return false;
    // The socket is already bound, so port() is valid as soon as start returns, even before the
    // listen loop is running.
    impl->listener = std::thread([this] { impl->http.listen_after_bind(); });
    rz::logLine("Web service listening on http://" + host + ":" + std::to_string(impl->boundPort) + "/");
    return true;
}

int WebService::port() const
{
    return impl->boundPort;
}

void WebService::stop()
{
    // Returns at once when start never succeeded or stop already ran, since join leaves the thread
    // unjoinable. This makes the destructor's call harmless after an explicit stop.
    if (!impl->listener.joinable())
        return;
    impl->http.stop();
    impl->listener.join();
    rz::logLine("Web service stopped");
}

} // namespace rz::server
