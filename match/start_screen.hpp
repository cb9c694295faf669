#pragma once
// The match-start screen over the arena while the return timer still has 4 seconds or more: a reel of the team
// names rolling past, slowing as the start nears, with a click each time it has moved 72 units. Frame loop only.
#include <cstdint>

namespace sf {
class RenderTarget;
}

namespace rz {

constexpr std::int32_t StartScreenMinimumMilliseconds = 4000;
constexpr float ReelStep = 72.0f; // units between two names, and between two clicks

struct StartReel {
    float travelled = 0.0f; // units the reel has moved since the screen appeared
};
StartReel& startReel();

// Units the reel moves in one frame with this much of the return timer left: fast at first, slower toward 4 s.
float reelSpeed(std::int32_t remainingMilliseconds);
// How many 72-unit marks the reel passes moving from `before` to `after`.
std::int32_t reelClicks(float before, float after);

bool startScreenShown(std::int32_t returnRemainingMilliseconds);

// Advances the reel one frame, with its clicks (the frame's update step).
void advanceStartReel(std::int32_t returnRemainingMilliseconds);
// Draws the reel where it stands over the arena square.
void drawStartScreen(sf::RenderTarget& target, std::int32_t localTeam, float windowWidth, float windowHeight);
// Puts the reel back at the start, for the next time the screen appears.
void resetStartReel();

} // namespace rz
