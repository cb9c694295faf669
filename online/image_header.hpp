#pragma once
// Picture dimensions read from a PNG or JPEG header before anything is decoded, so that a small
// file declaring enormous dimensions is refused instead of costing gigabytes.
#include <cstddef>
#include <optional>
#include <string>

namespace rz {

struct ImageSize {
    unsigned width = 0;
    unsigned height = 0;
};

constexpr unsigned MaxAvatarSide = 1024;

// The declared size of a PNG or JPEG picture; nothing for any other or a truncated header.
std::optional<ImageSize> readImageSize(const std::string& bytes);

// True when `bytes` declare a PNG or JPEG of at most MaxAvatarSide on each side.
bool isDecodableAvatar(const std::string& bytes);

} // namespace rz
