#pragma once
// Account pictures, downloaded once per account number and kept as textures for the whole run. The download
// and the decoding run on the web worker; the texture is made from the decoded picture on the frame loop's
// thread (createLandedAvatarTextures), in the entry that getAvatar handed out.
#include "online/user.hpp"

#include <cstddef>
#include <cstdint>

namespace sf {
class Texture;
}

namespace rz {

// The texture of account `id` (-1: the default picture), never null, answered at once: the first request queues
// the download and the texture stays empty (0 x 0) until its picture lands. A picture that could not be loaded
// at all stays empty for good. Safe from any thread; only the frame loop reads the texture itself.
const sf::Texture* getAvatar(std::int32_t id);

// The avatar of `user`, repairing a missing pointer. Frame loop only.
const sf::Texture* avatarTexture(User& user);

// What to draw for `avatar`: the picture itself once it has landed, the default picture meanwhile (or in place
// of a picture that never loaded), nothing (null) while neither is there. Frame loop only.
const sf::Texture* shownAvatar(const sf::Texture* avatar);

// Frame loop, once a frame: turns the pictures that have landed into their textures. Answers how many.
std::size_t createLandedAvatarTextures();

// Distinct account numbers kept at most; later ones share the default picture without a download.
constexpr std::size_t MaxCachedAvatars = 512;

} // namespace rz
