#pragma once
// The results of a match (phase 3): the heading band with its countdown, the winning side and its players, and a
// shower of fire when the Fireball won. Frame loop only.
#include "match/arena_snapshot.hpp"

#include <string>
#include <vector>

namespace sf {
class RenderTarget;
}

namespace rz {

// 1 "FIREBALL", 2 "ROREZIDO", anything else "NONE".
std::string winnerTitle(std::uint32_t winner);
// The players of the winning side in roster order: the Fireball for 1, the Gearlets for 2, nobody otherwise.
std::vector<const PlayerView*> winningPlayers(const ArenaSnapshot& snapshot, std::uint32_t winner);

// In the frame's update: a tick as the shown second changes to 1..5, at volume 30 below 5, and the rising fire
// of a Fireball's win.
void advanceResults(std::uint32_t winner, std::int32_t remainingMilliseconds, float windowWidth, float windowHeight);
void drawResults(sf::RenderTarget& target, const ArenaSnapshot& snapshot, std::uint32_t winner, float windowWidth,
                 float windowHeight);

} // namespace rz
