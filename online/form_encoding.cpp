/*
 * Encodes one form key or value byte by byte: letters, digits and "-._*" pass through unchanged, a
 * space becomes "+", and every other byte becomes "%" followed by two uppercase hex digits.
 */
#include "online/form_encoding.hpp"

namespace rz {

std::string formEncode(const std::string& text)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '*';
        if (unreserved) {
            encoded.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            encoded.push_back('+');
        } else {
            encoded.push_back('%');
            // Example: "&" is 0x26 and becomes "%26". Bytes above 127 are encoded one at a time
            // because c is unsigned.
            encoded.push_back(hexDigits[c >> 4]);
            encoded.push_back(hexDigits[c & 0x0F]);
        }
    }
    return encoded;
}

} // namespace rz
