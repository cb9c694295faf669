#pragma once
// Degrees to radians, for the screens and the particle emitters that turn angles given in degrees.

namespace rz {

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

} // namespace rz
