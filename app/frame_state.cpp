/*
 * Holds the single FrameState as a function-local static and fades the tooltip by 0.1 a frame,
 * clamped between 0 and 1.
 */
#include "app/frame_state.hpp"

namespace rz {

FrameState& frameState()
{
    static FrameState state;
    return state;
}

bool advanceTooltip(Tooltip& tooltip)
{
    if (tooltip.hovered) {
        tooltip.alpha = tooltip.alpha + 0.1f > 1.0f ? 1.0f : tooltip.alpha + 0.1f;
        return true;
    }
    if (tooltip.alpha <= 0.0f)
        return false;
    tooltip.alpha = tooltip.alpha - 0.1f < 0.0f ? 0.0f : tooltip.alpha - 0.1f;
    return true;
}

} // namespace rz
