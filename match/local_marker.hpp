#pragma once
// The ring that shows the local player where they are: a soft band in their team colour that pulses around their
// character for three seconds once the arena shows at the start of a round, and again after a hit sends them home
// to respawn. It lies on the floor under every player, so nothing else the arena draws changes.
#include "match/arena_snapshot.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <SFML/Graphics/Vertex.hpp>

namespace rz {

constexpr std::int64_t LocalMarkerMilliseconds = 3000;

struct LocalMarker {
    static constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::min();
    // Written by the packet thread, read by the frame loop.
    std::atomic<bool> roundPending{false};      // a round began; its three seconds start once the arena shows
    std::atomic<std::int64_t> respawnAt{Never}; // when the local player was last hit
    // Frame loop only.
    std::int64_t roundShownAt = Never;
};
LocalMarker& localMarker();

// A round reset or the match opening (any thread).
void markRoundStart(LocalMarker& marker);
// The server reported a hit on the local player at `nowMilliseconds` of the monotonic clock (any thread).
void markLocalRespawn(LocalMarker& marker, std::int64_t nowMilliseconds);

// For one frame: how long the ring has been showing, or -1 when it is not. `arenaCovered` answers whether the start
// screen hides the arena now: a pending round start waits for the first frame without it.
std::int64_t localMarkerAge(LocalMarker& marker, const std::function<bool()>& arenaCovered,
                            std::int64_t nowMilliseconds);

// The ring's triangles around `centre` at `ageMilliseconds` (0 to 3000) for a character of `radius` units: a band
// whose alpha rises from nothing at its inner edge to its peak and falls to nothing at its outer edge. It breathes
// in size and strength, fades in at first and out over its last half second.
void appendLocalMarker(std::vector<sf::Vertex>& triangles, sf::Vector2f centre, float radius, sf::Color colour,
                       std::int64_t ageMilliseconds);

// The ring for the local player of `snapshot` and its wrap-around copies, when its character is on the floor
// (on a team, not docked, a Gearlet with lives left). Nothing otherwise.
void appendLocalMarkerFor(std::vector<sf::Vertex>& triangles, const ArenaSnapshot& snapshot,
                          std::int64_t ageMilliseconds);

} // namespace rz
