/*
 * Keeps the accent as three float channels. step() moves each channel a twelfth of its remaining
 * gap toward the target that aimAtRankColour() sets, and snaps it once within 0.01. colour()
 * clamps the channels to bytes.
 */
#include "app/accent_colour.hpp"

#include <cmath>

namespace rz {

void AccentColour::aimAtRankColour(sf::Color rank)
{
    target[0] = rank.r * 0.8f;
    target[1] = rank.g * 0.8f;
    target[2] = rank.b * 0.8f;
}

void AccentColour::step()
{
    for (int channel = 0; channel < 3; ++channel) {
        float& value = current[channel];
        if (value == target[channel])
            continue;
        // For example, going from 0 toward 96, the first step gives 8 and the second about 15.3.
        value += (target[channel] - value) / 12.0f;
        if (std::fabs(target[channel] - value) <= 0.01f)
            value = target[channel];
    }
}

sf::Color AccentColour::colour() const
{
    auto channel = [](float v) { return static_cast<sf::Uint8>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v); };
    return sf::Color(channel(current[0]), channel(current[1]), channel(current[2]));
}

} // namespace rz
