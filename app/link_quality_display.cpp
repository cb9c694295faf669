/*
 * Formats the jitter rounded to whole milliseconds with the loss, and grades a link by ping and
 * loss, checking poor before strained.
 */
#include "app/link_quality_display.hpp"

#include <cmath>

namespace rz {

std::string linkQualityText(float jitterMilliseconds, std::int32_t lossPercent)
{
    std::string text = "jitter " + std::to_string(std::lround(jitterMilliseconds)) + " ms";
    if (lossPercent >= 0)
        text += "  loss " + std::to_string(lossPercent) + "%";
    return text;
}

LinkLevel linkLevel(float pingMilliseconds, std::int32_t lossPercent)
{
    // For example, 150 ms with 3 % loss is strained, and 90 ms with 25 % loss is poor.
    if (pingMilliseconds > 200.0f || lossPercent >= 20)
        return LinkLevel::Poor;
    if (pingMilliseconds > 100.0f || lossPercent >= 5)
        return LinkLevel::Strained;
    return LinkLevel::Good;
}

sf::Color linkLevelColour(LinkLevel level)
{
    switch (level) {
    case LinkLevel::Strained: return sf::Color(255, 220, 0);
    case LinkLevel::Poor: return sf::Color(255, 60, 40);
    default: return sf::Color::White;
    }
}

} // namespace rz
