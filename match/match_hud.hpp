#pragma once
// What the in-game screen draws over and beside the arena in window units: the Classic timer band and the
// Treasury column of gem slots. Frame loop only.
#include "match/arena_snapshot.hpp"

#include <string>

namespace sf {
class RenderTarget;
class Text;
}

namespace rz {

// The band behind a timer: 420 units wide from `left`, y 12 to 96, colour 180, 120, 0, clear at both ends and
// alpha 150 over the middle (the inner vertices 126 units in).
void drawTimerBand(sf::RenderTarget& target, float left, float width = 420.0f);
// A caption at size 20 (y 16) over the shown seconds at size 48 (y 32), centred in the band, each over its shadow.
void drawBandTexts(sf::RenderTarget& target, float left, float width, const std::string& title, std::int32_t seconds);

// Classic: the band at the right edge with "TIME REMAINING".
void drawClassicTimer(sf::RenderTarget& target, std::int32_t remainingMilliseconds, float windowWidth);
// Classic, in the frame's update: a tick for 1 to 5 as the shown second changes.
void tickClassicTimer(std::int32_t remainingMilliseconds);
// Treasury: ten gem squares right of the arena, dark while their slot is empty.
void drawTreasuryColumn(sf::RenderTarget& target, const std::array<bool, wire::GemSlotCount>& gemSlots,
                        float windowWidth, float windowHeight);

// A text centred horizontally on `centreX` with its top at `top`, over its black shadow `shadowDrop` lower.
void drawCentredText(sf::RenderTarget& target, sf::Text& text, float centreX, float top, float shadowDrop);

} // namespace rz
