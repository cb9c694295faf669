#pragma once
// Generated avatar pictures: an emblem per account in its rank colour, and a default silhouette.
#include <cstdint>
#include <string>

namespace rz::server {

constexpr int AvatarSize = 128;

// PNG bytes of the emblem of account `id`, drawn in `colourText` ("#rrggbb").
// The id picks the emblem's shape, so accounts of one colour still look different.
std::string avatarEmblemPng(std::int32_t id, const std::string& colourText);

// PNG bytes of the picture for accounts without one.
std::string defaultAvatarPng();

} // namespace rz::server
