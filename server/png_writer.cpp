/*
 * Encodes RGBA pixels as a minimal PNG: each row gets a filter byte, the rows are compressed with
 * zlib, and the result is wrapped in IHDR, IDAT and IEND chunks after the signature.
 */
#include "server/png_writer.hpp"

#include <zlib.h>

#include <stdexcept>

namespace rz::server {

namespace {

// Big-endian, as PNG stores all its integers.
void putU32(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// Chunk layout is length, type, data, CRC; the CRC covers the four type bytes and the data but not
// the length.
void putChunk(std::string& out, const char* type, const std::string& data)
{
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typeAndData = std::string(type, 4) + data;
    out += typeAndData;
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
    putU32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Rejects a buffer that does not hold exactly four bytes per pixel before any row copy relies
    // on it.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("encodePng: size does not match the pixels");

    // Every row starts with filter type 0 (none).
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string raw;
    // A 2-pixel-wide image takes 9 bytes per row: 1 filter byte plus 8 pixel bytes.
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgba.data()) + y * rowBytes, rowBytes);
    }
    // compressBound gives the worst-case size; compress2 at level 9 writes the real size back into
    // compressedSize, which then trims the buffer.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(compressedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9)
        != Z_OK)
        throw std::runtime_error("encodePng: compression failed");
    compressed.resize(compressedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, filter 0, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", compressed);
    putChunk(png, "IEND", std::string());
    return png;
}

} // namespace rz::server
