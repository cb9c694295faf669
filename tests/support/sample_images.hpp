#pragma once
// Picture bytes for the avatar and header tests.
#include <string>

namespace rz::test {

// A valid 3 x 3 RGBA PNG (red).
std::string tinyPng();

// A PNG signature and IHDR chunk declaring width x height, followed by junk: decoding it for real
// would allocate width * height * 4 bytes.
std::string pngDeclaring(unsigned width, unsigned height);

// A JPEG start, an APP0 segment and a baseline frame header declaring width x height.
std::string jpegDeclaring(unsigned width, unsigned height);

} // namespace rz::test
