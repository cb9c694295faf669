#pragma once
// Captures the client's console log lines for assertions.
#include <string>
#include <vector>

namespace rz::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;
    int count(const std::string& line) const;
    void clear();
};

} // namespace rz::test
