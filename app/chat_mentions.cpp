/*
 * Finds a name in chat text as a whole word in any letter case, and applies that test to the local
 * user's user name and display name. Both strings are lowered with toLower first, then wordByte
 * checks each occurrence at both of its edges.
 */
#include "app/chat_mentions.hpp"

#include "online/text.hpp"
#include "online/user.hpp"

#include <cctype>

namespace rz {

namespace {

// Bytes of multi-byte characters count as letters, so that a name never matches inside an accented word.
bool wordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 128 || std::isalnum(byte) || c == '_';
}

} // namespace

bool mentionsName(const std::string& text, const std::string& name)
{
    if (name.empty())
        return false;
    const std::string haystack = toLower(text);
    const std::string needle = toLower(name);
    // The next search starts one byte after the last hit, not after the whole match, so
    // overlapping hits are tried: for "ann" in "xann ann", the hit at 1 fails because 'x' touches
    // it, and the hit at 5 passes.
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        const std::size_t end = at + needle.size();
        // A name that starts with a non-word byte, such as "[rz]", needs no boundary at that end.
        const bool startsWord = at == 0 || !wordByte(haystack[at - 1]) || !wordByte(needle.front());
        const bool endsWord = end == haystack.size() || !wordByte(haystack[end]) || !wordByte(needle.back());
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

bool mentionsLocalUser(const std::string& sender, const std::string& text)
{
    const User& me = localUser();
    // The player's own lines never count, in any letter case, and an id of -1 returns false before
    // any search.
    if (me.id == -1 || toLower(sender) == toLower(me.username))
        return false;
    return mentionsName(text, me.username) || mentionsName(text, me.displayName);
}

} // namespace rz
