/*
 * Builds image bytes for tests: a fixed PNG, plus PNG and JPEG headers assembled field by field
 * that declare a chosen size, with multi-byte fields written most significant byte first, as both
 * formats require.
 */
#include "tests/support/sample_images.hpp"

namespace rz::test {

namespace {
// Emits the low `bytes` bytes of value, most significant first: bigEndian(300, 2) gives 0x01 0x2C.
std::string bigEndian(unsigned value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}
}

std::string tinyPng()
{
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x03\x08\x06"
        "\x00\x00\x00\x56\x28\xb5\xbf\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\xf1\x1f\x86\x19\x70"
        "\x72\x00\x6c\x14\x12\xd0\xde\xdc\xc9\x69\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // sizeof counts the literal's terminating NUL, which is dropped; the explicit length keeps the
    // embedded zero bytes.
    return std::string(bytes, sizeof(bytes) - 1);
}

std::string pngDeclaring(unsigned width, unsigned height)
{
    // Four zero bytes fill the CRC field after the IHDR fields, then 2000 filler bytes stand in
    // for data.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) + bigEndian(height, 4)
        + std::string("\x08\x06\x00\x00\x00", 5) + std::string(4, '\0') + std::string(2000, '\x42');
}

std::string jpegDeclaring(unsigned width, unsigned height)
{
    const std::string app0 =
        std::string("\xFF\xE0", 2) + bigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    // The frame header stores height before width, then a component count of 3 and three
    // components' bytes.
    const std::string frame = std::string("\xFF\xC0", 2) + bigEndian(17, 2) + std::string(1, '\x08')
        + bigEndian(height, 2) + bigEndian(width, 2) + std::string(1, '\x03') + std::string(9, '\x11');
    return std::string("\xFF\xD8", 2) + app0 + frame + std::string(100, '\0');
}

} // namespace rz::test
