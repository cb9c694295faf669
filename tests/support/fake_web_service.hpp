#pragma once
// An in-process HTTP service on 127.0.0.1 (a free port) for the web client's tests: canned answers
// per path, a record of every request, and the faulty behaviours a real service may show.
//
//   rz::test::FakeWebService service;                          // answers 200 with an empty body
//   service.setAnswer("/./php/endpoints/stest.php", 200, "id=5\n");
//   setenv("RZ_WEB_URL", service.webUrl().c_str(), 1);
//
//   rz::test::FakeWebService silent(rz::test::FakeWebService::Behaviour::NeverAnswer);
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rz::test {

class FakeWebService {
public:
    enum class Behaviour {
        Answer,       // the canned answer of the path (default: 200, empty body)
        NeverAnswer,  // reads the request, then keeps the connection open in silence
        TrickleBytes, // a response that never ends, one byte a second
        EndlessBody,  // a status line, then body bytes as fast as the client takes them
    };

    struct Request {
        std::string method;
        std::string target;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string body;
        int delayMilliseconds = 0;
    };
    // Chooses the answer of a request that no setAnswer target matches (nothing: 200, empty body).
    using Responder = std::function<std::optional<Reply>(const Request& request)>;

    explicit FakeWebService(Behaviour behaviour = Behaviour::Answer);
    ~FakeWebService();
    FakeWebService(const FakeWebService&) = delete;
    FakeWebService& operator=(const FakeWebService&) = delete;

    // The answer for requests whose target is `target`; `delayMilliseconds` before answering
    // (so that two clients' requests overlap).
    void setAnswer(const std::string& target, int status, const std::string& body, int delayMilliseconds = 0);

    // For answers that depend on the form (one profile per user name) or on a path prefix (every avatar).
    void setResponder(Responder responder);

    int port() const { return listeningPort; }
    std::string webUrl() const; // "http://127.0.0.1:<port>/"

    std::vector<Request> requests() const;
    int requestCount(const std::string& target) const;

    // Decodes an application/x-www-form-urlencoded body into its fields, in order.
    static std::vector<std::pair<std::string, std::string>> formFields(const std::string& body);

private:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMilliseconds = 0;
    };

    void acceptLoop();
    void serve(int connection);
    bool sleepUnlessStopping(int milliseconds) const;

    Behaviour behaviour;
    int listener = -1;
    int listeningPort = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptThread;

    mutable std::mutex mutex; // guards everything below
    std::map<std::string, Answer> answers;
    Responder responder;
    std::vector<Request> received;
    std::vector<std::thread> connectionThreads;
};

} // namespace rz::test
