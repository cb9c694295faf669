#pragma once
// Starts build/rorezido-server as a real process for a test: its own temporary directory (holding
// practice.sqlite and server.log), its own HTTP port, and SIGTERM when the test is done.
//
//   rz::test::PracticeServer server(18123);             // waits until the web service answers
//   setenv("RZ_WEB_URL", server.webUrl().c_str(), 1);
//   ... server.waitForLog("HTTP POST", 5000) ...
//   EXPECT_EQ(server.stop(), 0);                        // optional: the destructor stops it too
#include <string>
#include <sys/types.h>
#include <vector>

namespace rz::test {

class PracticeServer {
public:
    // `extraArguments` are passed after --http-port and --db (for example "--udp-host", "127.0.0.7", "--fast").
    // `databasePath` empty: a fresh practice.sqlite in the server's directory.
    // Throws std::runtime_error when the server does not report its web service listening within 20 seconds.
    explicit PracticeServer(int httpPort, std::vector<std::string> extraArguments = {},
                            std::string databasePath = std::string());
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    int httpPort() const { return port; }
    std::string webUrl() const; // "http://127.0.0.1:<port>/"
    const std::string& directory() const { return workDirectory; }
    const std::string& databasePath() const { return database; }
    pid_t pid() const { return processId; }

    std::string log() const; // everything it wrote to standard output and error so far
    bool waitForLog(const std::string& text, int timeoutMilliseconds) const;
    int countInLog(const std::string& text) const;

    // SIGTERM, then waits; the exit status, or -1 when it had to be killed after the timeout.
    int stop(int timeoutMilliseconds = 5000);
    bool running() const { return processId > 0; }

private:
    int port;
    std::string workDirectory;
    std::string database;
    pid_t processId = -1;
};

// True when something accepts TCP connections on 127.0.0.1:port.
bool tcpPortAnswers(int port);

} // namespace rz::test
