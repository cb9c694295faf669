#pragma once
// The link-quality line under the ping line, and the warning colours both lines take on a poor link.
#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>

namespace rz {

// "jitter N ms  loss N%"; without the loss part while too few Pings have been sent (`lossPercent` < 0).
std::string linkQualityText(float jitterMilliseconds, std::int32_t lossPercent);

enum class LinkLevel { Good, Strained, Poor };
// Strained over 100 ms ping or from 5 % loss, poor over 200 ms or from 20 %; an unknown loss (< 0) is no loss.
LinkLevel linkLevel(float pingMilliseconds, std::int32_t lossPercent);
// White, yellow, red.
sf::Color linkLevelColour(LinkLevel level);

} // namespace rz
