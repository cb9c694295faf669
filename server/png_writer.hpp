#pragma once
// A small PNG encoder for the generated avatar emblems (8-bit RGBA, no interlacing).
#include <cstdint>
#include <string>
#include <vector>

namespace rz::server {

// `rgba` holds width * height * 4 bytes, rows from the top. Returns the PNG file bytes.
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace rz::server
