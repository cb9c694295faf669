/*
 * Rate-limits chat lines with a credit measured in milliseconds, and cleans chat text down to
 * printable bytes.
 */
#include "server/game_chat.hpp"

#include "server/game_settings.hpp"

#include <algorithm>

namespace rz::server {

ChatAllowance::Verdict ChatAllowance::take(std::int64_t nowMs)
{
    // Credit grows by the elapsed milliseconds, up to ChatBurstLines lines' worth, and each line
    // spends ChatRefillMs. A negative credit starts full, and a clock going backwards adds
    // nothing.
    const std::int64_t fullCredit = ChatBurstLines * ChatRefillMs;
    if (creditMs < 0)
        creditMs = fullCredit;
    else
        creditMs = std::min(fullCredit, creditMs + std::max<std::int64_t>(0, nowMs - lastMs));
    lastMs = nowMs;

    if (creditMs >= ChatRefillMs) {
        creditMs -= ChatRefillMs;
        noticeSent = false;
        return Verdict::Send;
    }
    if (noticeSent)
        return Verdict::Drop;
    noticeSent = true;
    return Verdict::DropWithNotice;
}

std::string boundedChatText(const std::string& text)
{
    std::string kept;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127)
            kept.push_back(c);
    }
    // Control bytes and DEL have been removed while bytes from 128 up are kept. The cut to
    // MaxChatBytes comes before the outer spaces are trimmed.
    if (kept.size() > MaxChatBytes)
        kept.resize(MaxChatBytes);
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const auto last = kept.find_last_not_of(' ');
    return kept.substr(first, last - first + 1);
}

} // namespace rz::server
