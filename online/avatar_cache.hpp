#pragma once
// Account pictures, downloaded once per account number and kept as textures for the whole run.
#include "online/user.hpp"

#include <cstdint>

namespace sf {
class Texture;
}

namespace rz {

// The texture of account `id` (-1: the default picture), downloaded on first use. Never null; a
// picture that could not be loaded at all is an empty (0 x 0) texture. Safe from any thread.
const sf::Texture* getAvatar(std::int32_t id);

// The avatar of `user`, repairing a missing pointer.
const sf::Texture* avatarTexture(User& user);

// Distinct account numbers kept at most; later ones share the default picture without a download.
constexpr std::size_t MaxCachedAvatars = 512;

} // namespace rz
