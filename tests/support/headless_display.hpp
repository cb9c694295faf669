#pragma once
// A private Xvfb display for tests that need an OpenGL context but no visible window (textures,
// for example). The first call starts Xvfb on a free display number and points DISPLAY at it;
// Xvfb ends with the test process (after the graphics library has let go of its context).
//
//   rz::test::useHeadlessDisplay(); // before the first sf::Texture is made
#include <string>

namespace rz::test {

// The display name (":N"). Throws std::runtime_error when Xvfb does not come up.
const std::string& useHeadlessDisplay();

} // namespace rz::test
