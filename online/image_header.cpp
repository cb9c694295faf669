/*
 * Reads a picture's declared width and height from its header alone. readImageSize picks the PNG
 * or JPEG reader from the leading bytes; the JPEG reader walks marker segments until it reaches a
 * start-of-frame. isDecodableAvatar then applies the side limit.
 */
#include "online/image_header.hpp"

#include <cstdint>

namespace rz {

namespace {

unsigned byteAt(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

unsigned bigEndian16(const std::string& bytes, std::size_t at)
{
    return (byteAt(bytes, at) << 8) | byteAt(bytes, at + 1);
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at)
{
    return (static_cast<std::uint32_t>(bigEndian16(bytes, at)) << 16) | bigEndian16(bytes, at + 2);
}

std::optional<ImageSize> pngSize(const std::string& bytes)
{
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // The offsets are 8 signature bytes and 4 length bytes, then the chunk type at 12, the width
    // at 16 and the height at 20.
    return ImageSize{bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

bool isStartOfFrame(unsigned marker)
{
    // By the JPEG standard, C4, C8 and CC lie in the C0 to CF range but are not frame headers.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> jpegSize(const std::string& bytes)
{
    std::size_t at = 2; // after the start-of-image marker
    // Each pass needs four bytes: the marker and its length.
    while (at + 4 <= bytes.size()) {
        if (byteAt(bytes, at) != 0xFF)
            return std::nullopt;
        const unsigned marker = byteAt(bytes, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // end of image or scan data before any frame
            return std::nullopt;
        const unsigned length = bigEndian16(bytes, at + 2);
        // A length under 2 would not cover its own length field, and the walk could not move
        // forward.
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            // The height sits at at+5 and the width at at+7, after the marker, the length and the
            // precision byte; the check ensures both are inside the buffer.
            if (at + 9 > bytes.size())
                return std::nullopt;
            return ImageSize{bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
        }
        // Skips the marker's two bytes plus the segment, whose length already counts its own two
        // length bytes.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageSize> readImageSize(const std::string& bytes)
{
    static const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);
    // A buffer shorter than the signature compares unequal and falls through to the JPEG check.
    if (bytes.compare(0, pngSignature.size(), pngSignature) == 0)
        return pngSize(bytes);
    if (bytes.size() >= 2 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8)
        return jpegSize(bytes);
    return std::nullopt;
}

bool isDecodableAvatar(const std::string& bytes)
{
    const std::optional<ImageSize> size = readImageSize(bytes);
    // Example: 2048 by 16 is refused, and so is 0 by 0.
    return size && size->width > 0 && size->height > 0 && size->width <= MaxAvatarSide && size->height <= MaxAvatarSide;
}

} // namespace rz
