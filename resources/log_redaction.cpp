/*
 * Redacts a copy of the line in two passes: each known secret is replaced wherever it occurs, then
 * each token= field's value is replaced up to the next separator.
 */
#include "resources/log_redaction.hpp"

#include <cstring>

namespace rz {

const char* const RedactedToken = "[token]";

namespace {

void replaceAll(std::string& text, const std::string& secret)
{
    if (secret.empty())
        return;
    std::size_t at = 0;
    while ((at = text.find(secret, at)) != std::string::npos) {
        text.replace(at, secret.size(), RedactedToken);
        // Resuming after the inserted text stops a secret that occurs inside "[token]" from
        // matching again and again without end.
        at += std::strlen(RedactedToken);
    }
}

bool endsFieldValue(char c)
{
    return c == '&' || c == ' ' || c == '\t' || c == '"' || c == '\'' || c == ')';
}

// "token=VALUE" as a form field: the name starts the text or follows a separator, so "xtoken=" is left alone.
void redactTokenFields(std::string& text)
{
    static const std::string field = "token=";
    std::size_t at = 0;
    while ((at = text.find(field, at)) != std::string::npos) {
        // A '?' also starts a field, as in a URL's query.
        const bool fieldStart = at == 0 || endsFieldValue(text[at - 1]) || text[at - 1] == '?';
        const std::size_t valueStart = at + field.size();
        if (!fieldStart) {
            at = valueStart;
            continue;
        }
        std::size_t valueEnd = valueStart;
        while (valueEnd < text.size() && !endsFieldValue(text[valueEnd]))
            ++valueEnd;
        // An empty value, as in "token=&", is left as it is; "a?token=abc&b=1" becomes
        // "a?token=[token]&b=1".
        if (valueEnd > valueStart)
            text.replace(valueStart, valueEnd - valueStart, RedactedToken);
        at = valueStart + (valueEnd > valueStart ? std::strlen(RedactedToken) : 0);
    }
}

} // namespace

std::string redactTokens(const std::string& line, const std::vector<std::string>& secrets)
{
    std::string text = line;
    for (const std::string& secret : secrets)
        replaceAll(text, secret);
    redactTokenFields(text);
    return text;
}

} // namespace rz
