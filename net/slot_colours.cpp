/*
 * Keeps each lobby slot's card and ready-indicator colours as target and current pairs: the
 * setters change only targets, fade moves every current one step toward its target and returns a
 * copy, and every member takes coloursMutex so the packet thread and the frame loop never see a
 * half-written set.
 */
#include "net/slot_colours.hpp"

#include <cmath>

namespace rz {

namespace {
constexpr float FadeDivisor = 12.0f;
constexpr float SnapDistance = 0.01f;
}

float fadeComponent(float current, float target)
{
    // Equal values need no step; because the snap below lands exactly on the target, a finished
    // fade keeps returning here.
    if (current == target)
        return current;
    // Example: from 0 toward 140 the first step gives 11.67, and each later step closes a twelfth
    // of the gap that remains.
    const float moved = current + (target - current) / FadeDivisor;
    // Without the snap the gap would only shrink by a factor of 11/12 each frame and would never
    // reach the target exactly.
    return std::fabs(target - moved) <= SnapDistance ? target : moved;
}

SlotRgb fadeColour(const SlotRgb& current, const SlotRgb& target)
{
    return {fadeComponent(current.r, target.r), fadeComponent(current.g, target.g), fadeComponent(current.b, target.b)};
}

void SlotColours::startJoining()
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    for (FadingColour& card : colours.cards) {
        card.target = SlotJoiningGrey;
        // The current colour is reset as well, so every card visibly starts again from black.
        card.current = SlotBlack;
    }
}

void SlotColours::setCardTarget(std::size_t slot, const SlotRgb& colour)
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    if (slot < LobbySlotCount)
        colours.cards[slot].target = colour;
}

void SlotColours::setReadyTarget(std::size_t slot, const SlotRgb& colour)
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    if (slot < LobbySlotCount)
        colours.readyIndicators[slot].target = colour;
}

void SlotColours::blackenFrom(std::size_t firstUnused)
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    // A firstUnused at or past LobbySlotCount runs no iterations and changes nothing.
    for (std::size_t slot = firstUnused; slot < LobbySlotCount; ++slot) {
        colours.cards[slot].target = SlotBlack;
        colours.readyIndicators[slot].target = SlotBlack;
    }
}

SlotColourSet SlotColours::fade()
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    for (FadingColour& card : colours.cards)
        card.current = fadeColour(card.current, card.target);
    for (FadingColour& indicator : colours.readyIndicators)
        indicator.current = fadeColour(indicator.current, indicator.target);
    return colours;
}

SlotColourSet SlotColours::snapshot() const
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    return colours;
}

void SlotColours::reset()
{
    std::lock_guard<std::mutex> lock(coloursMutex);
    // A default-built set has every target and current colour black.
    colours = SlotColourSet();
}

} // namespace rz
