#include "app/safe_file.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rz {

namespace {

// Bytes a UTF-8 sequence starting with `lead` holds, or 0 when it cannot start one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool writeAll(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t step = ::write(descriptor, text.data() + written, text.size() - written);
        if (step < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(step);
    }
    return true;
}

} // namespace

bool looksLikeText(const std::string& bytes)
{
    std::size_t lineLength = 0;
    for (std::size_t index = 0; index < bytes.size();) {
        const unsigned char byte = static_cast<unsigned char>(bytes[index]);
        if (byte == '\n') {
            lineLength = 0;
            ++index;
            continue;
        }
        if (byte < 0x20 && byte != '\t' && byte != '\r')
            return false;
        if (byte == 0x7F)
            return false;
        const int length = sequenceLength(byte);
        if (length == 0 || index + static_cast<std::size_t>(length) > bytes.size())
            return false;
        for (int follow = 1; follow < length; ++follow)
            if ((static_cast<unsigned char>(bytes[index + static_cast<std::size_t>(follow)]) & 0xC0) != 0x80)
                return false;
        lineLength += static_cast<std::size_t>(length);
        if (lineLength > MaxTextLineBytes)
            return false;
        index += static_cast<std::size_t>(length);
    }
    return true;
}

bool writeFileSafely(const std::string& path, const std::string& text)
{
    // mkstemp in the target's directory: the rename must not cross file systems, and two clients in one
    // directory must not share a temporary name.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return false;
    const std::string temporary(name.data());
    // mkstemp makes the file 0600; a settings file is the player's own but need not be secret.
    ::fchmod(descriptor, 0644);
    const bool written = writeAll(descriptor, text) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace rz
