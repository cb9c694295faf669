/*
 * Computes every lobby rectangle from the two scale factors, with positions across scaled by sx
 * and heights and several widths by sy, and provides the card-slot and hit-test helpers built on
 * that result.
 */
#include "app/lobby_layout.hpp"

namespace rz {

LobbyLayout lobbyLayout(float sx, float sy)
{
    LobbyLayout layout;
    layout.sx = sx;
    layout.sy = sy;
    layout.cardHeight = 100.0f * sy;
    layout.cardGap = 12.0f * sy;
    layout.headingGap = 54.0f * sy;
    const float top = 140.0f * sy;
    // The column height fits five cards and four gaps: at sy = 1 that is 5 × 100 + 4 × 12 = 548.
    layout.cardColumn = {50.0f * sx, top, 340.0f * sy, 5.0f * layout.cardHeight + 4.0f * layout.cardGap};
    layout.map = {450.0f * sx, top, 480.0f * sy, 480.0f * sy};
    layout.countdown = {layout.map.left, top + 500.0f * sy, layout.map.width, 200.0f * sy};
    layout.rules = {990.0f * sx, top, 880.0f * sx, 150.0f * sy};
    layout.chat = {990.0f * sx, 370.0f * sy, 880.0f * sx, 560.0f * sy};
    const float buttonWidth = 300.0f * sx;
    const float buttonHeight = 75.0f * sy;
    // Buttons sit 30 units above the bottom edge of the 1080-high design.
    const float buttonTop = 1080.0f * sy - 30.0f * sy - buttonHeight;
    layout.leaveButton = {990.0f * sx, buttonTop, buttonWidth, buttonHeight};
    layout.readyButton = {1870.0f * sx - buttonWidth, buttonTop, buttonWidth, buttonHeight};
    return layout;
}

sf::FloatRect lobbyCard(const LobbyLayout& layout, int slot)
{
    // Each slot steps down by one card plus one gap; slot is not range-checked, so any int yields
    // a rectangle.
    const float y = layout.cardColumn.top + static_cast<float>(slot) * (layout.cardHeight + layout.cardGap);
    return {layout.cardColumn.left, y, layout.cardColumn.width, layout.cardHeight};
}

bool insideRect(const sf::FloatRect& rectangle, float x, float y)
{
    // Half-open bounds mean two rectangles that touch never both claim a point on their shared
    // edge.
    return x >= rectangle.left && x < rectangle.left + rectangle.width && y >= rectangle.top
        && y < rectangle.top + rectangle.height;
}

} // namespace rz
