#pragma once
// The game's icon: a golden gear on a dark glossy tile with a flame-coloured glow. The Debian package installs it
// (drawn at build time by packaging/icon_generator.cpp) and the client's window carries the same picture.
#include <SFML/Graphics/Image.hpp>

namespace rz {

// The icon at size x size pixels, with a transparent outside.
sf::Image drawAppIcon(unsigned size);

} // namespace rz
