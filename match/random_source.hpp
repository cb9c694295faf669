#pragma once
// The one process-wide pseudo-random source of the emitters and the music pick. Both the packet thread and the
// frame loop draw from it, so every draw holds its lock.
#include <cstdint>

namespace rz {

// A fresh non-negative value (0 to 2^31 - 1).
std::int32_t randomNumber();
// `randomNumber() mod modulus` for a positive modulus; 0 otherwise.
std::int32_t randomBelow(std::int32_t modulus);
void reseedRandom(std::uint32_t seed);

} // namespace rz
