#pragma once
// A string written by one thread and read by others: every access takes the lock, and readers get a copy,
// so nobody ever holds a reference into a value that another thread is replacing.
#include <mutex>
#include <string>

namespace rz {

class GuardedText {
public:
    std::string get() const
    {
        std::lock_guard<std::mutex> lock(textMutex);
        return text;
    }
    void set(std::string value)
    {
        std::lock_guard<std::mutex> lock(textMutex);
        text = std::move(value);
    }
    void clear() { set(std::string()); }
    bool empty() const
    {
        std::lock_guard<std::mutex> lock(textMutex);
        return text.empty();
    }
    bool equals(const std::string& other) const
    {
        std::lock_guard<std::mutex> lock(textMutex);
        return text == other;
    }

private:
    mutable std::mutex textMutex;
    std::string text;
};

} // namespace rz
