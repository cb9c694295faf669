#pragma once
// Chat bounds per client: a line-length cap and a refilling allowance of lines, so a flooding client
// cannot drown a lobby. The flooder hears about it once per flood, not once per dropped line.
#include <cstdint>
#include <string>

namespace rz::server {

class ChatAllowance {
public:
    enum class Verdict { Send, DropWithNotice, Drop };
    Verdict take(std::int64_t nowMs);

private:
    std::int64_t creditMs = -1; // -1: never used, a full burst is available
    std::int64_t lastMs = 0;
    bool noticeSent = false;
};

// The line as it will be sent on: control bytes removed, cut to the length cap, surrounding blanks
// trimmed. Empty when nothing is left to say.
std::string boundedChatText(const std::string& text);

const char* const ServerChatSender = "$server";
const char* const ChatFloodNotice = "You are sending messages too fast; some were not delivered.";

} // namespace rz::server
