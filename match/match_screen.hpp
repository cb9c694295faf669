#pragma once
// The running match (phase 2) and its results (phase 3), drawn in window units on `target` for a window of
// width x height. `localName` is the local user's name; it finds the local player in the roster.
#include "match/auto_ready.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace sf {
class RenderTarget;
}

namespace rz {

// Each frame's update takes the arena's snapshot and sounds the timer's ticks and the start reel's clicks; the
// draw that follows only draws that snapshot. `localName` finds the local player in the roster.
void updateMatchScreen(const std::string& localName);
// Panels, arena, timer or treasure column, and the start screen while the return timer has 4 s or more left.
void drawMatchScreen(sf::RenderTarget& target, float width, float height);
void updateResultsScreen(const std::string& localName, float width, float height);
void drawResultsScreen(sf::RenderTarget& target, float width, float height);

// Whether the in-game screen should send Ready(true) now (after a round reset, once the return timer ran out);
// `state` remembers the last automatic Ready.
bool inGameReadyDue(AutoReady& state, const std::string& localName);

} // namespace rz
