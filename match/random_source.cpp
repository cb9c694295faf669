/*
 * Serialises a single Mersenne Twister behind one mutex. randomNumber shifts each output right
 * once, giving 0 to 2^31 - 1. reseedRandom restarts the sequence under the same lock.
 */
#include "match/random_source.hpp"

#include <mutex>
#include <random>

namespace rz {

namespace {
std::mutex randomMutex;
std::mt19937& generator()
{
    static std::mt19937 engine(5489u);
    return engine;
}
}

std::int32_t randomNumber()
{
    std::lock_guard<std::mutex> lock(randomMutex);
    return static_cast<std::int32_t>(generator()() >> 1);
}

std::int32_t randomBelow(std::int32_t modulus)
{
    return modulus > 0 ? randomNumber() % modulus : 0;
}

void reseedRandom(std::uint32_t seed)
{
    std::lock_guard<std::mutex> lock(randomMutex);
    generator().seed(seed);
}

} // namespace rz
