// The ring that marks the local player: when its three seconds start (the first uncovered frame after a round
// begins, a hit on the local player) and end, and where it lies (around the local character only, in its team
// colour, clear of the character, at the wrap-around copies too).
#include "match/local_marker.hpp"

#include "match/player.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rz {
namespace {

const std::function<bool()> open = [] { return false; };
const std::function<bool()> covered = [] { return true; };

TEST(LocalMarker, ARoundStartWaitsForTheArenaToShowThenLastsThreeSeconds)
{
    LocalMarker marker;
    EXPECT_EQ(localMarkerAge(marker, open, 1'000), -1) << "nothing before any round";
    markRoundStart(marker);
    const struct {
        bool covered;
        std::int64_t now;
        std::int64_t age;
    } frames[] = {
        {true, 2'000, -1},                        // the start screen hides the arena: the ring waits
        {true, 6'000, -1},     {false, 7'000, 0}, // first frame without it: the three seconds start
        {false, 8'500, 1'500}, {false, 9'999, 2'999}, {false, 10'000, -1}, // over
        {false, 12'000, -1},
    };
    for (const auto& f : frames)
        EXPECT_EQ(localMarkerAge(
                      marker, [&] { return f.covered; }, f.now),
                  f.age)
            << "at " << f.now;

    // The next round starts again; a match that opens without a start screen starts at once.
    markRoundStart(marker);
    EXPECT_EQ(localMarkerAge(marker, open, 20'000), 0);
    EXPECT_EQ(localMarkerAge(marker, open, 21'000), 1'000);
}

TEST(LocalMarker, ARoundResetArrivingWhileAFrameLooksIsLeftForTheNextFrame)
{
    // The packet thread starts the return timer, then raises the flag. A frame that found the old timer run out
    // and meets the flag only afterwards must not start the ring: the start screen is about to cover it.
    LocalMarker marker;
    EXPECT_EQ(localMarkerAge(
                  marker,
                  [&] {
                      markRoundStart(marker);
                      return false;
                  },
                  1'000),
              -1);
    EXPECT_EQ(localMarkerAge(marker, covered, 1'100), -1);
    EXPECT_EQ(localMarkerAge(marker, open, 6'100), 0);
}

TEST(LocalMarker, AHitOnTheLocalPlayerShowsItForThreeSecondsFromTheHit)
{
    LocalMarker marker;
    markLocalRespawn(marker, 5'000);
    EXPECT_EQ(localMarkerAge(marker, open, 5'000), 0);
    EXPECT_EQ(localMarkerAge(marker, open, 7'200), 2'200);
    EXPECT_EQ(localMarkerAge(marker, covered, 7'300), -1) << "not over the start screen";
    EXPECT_EQ(localMarkerAge(marker, open, 8'000), -1);
    // A second hit before the ring is over starts it again.
    markLocalRespawn(marker, 9'000);
    markLocalRespawn(marker, 10'000);
    EXPECT_EQ(localMarkerAge(marker, open, 12'500), 2'500);
    // The newer of a round start and a hit counts.
    markRoundStart(marker);
    EXPECT_EQ(localMarkerAge(marker, open, 12'800), 0);
    EXPECT_EQ(localMarkerAge(marker, open, 15'700), 2'900);
}

PlayerView playerAt(const char* name, std::int32_t team, sf::Vector2f position)
{
    PlayerView player;
    player.name = name;
    player.team = team;
    player.lives = 2;
    player.radius = 5;
    player.position = position;
    return player;
}

// A 10 x 10 arena (x and y in [-100, 100]); the local player is "me", a Blue Gearlet at (20, -30).
ArenaSnapshot snapshotWithMe()
{
    ArenaSnapshot snapshot;
    snapshot.grid.resize(10, 10);
    snapshot.players = {playerAt("fire", 0, {0, 0}), playerAt("me", 2, {20, -30}), playerAt("other", 3, {-50, 50})};
    snapshot.localPlayer = 1;
    return snapshot;
}

TEST(LocalMarker, ASoftBandInTheTeamColourAroundTheLocalCharacterOnly)
{
    const ArenaSnapshot snapshot = snapshotWithMe();
    std::vector<sf::Vertex> ring;
    appendLocalMarkerFor(ring, snapshot, 1'000);
    ASSERT_FALSE(ring.empty());
    ASSERT_EQ(ring.size() % 3, 0u);
    const sf::Vector2f centre(20, -30);
    sf::Uint8 peak = 0;
    for (const sf::Vertex& vertex : ring) {
        const float distance = std::hypot(vertex.position.x - centre.x, vertex.position.y - centre.y);
        EXPECT_GT(distance, 5.5f) << "the ring never covers the character";
        EXPECT_LT(distance, 20.0f);
        EXPECT_EQ(sf::Color(vertex.color.r, vertex.color.g, vertex.color.b), teamColors[2]);
        // Soft at both edges: the innermost and outermost vertices are transparent.
        if (distance < 7.5f || distance > 14.0f) {
            EXPECT_EQ(vertex.color.a, 0) << "at " << distance;
        }
        peak = std::max(peak, vertex.color.a);
    }
    EXPECT_GT(peak, 150) << "strong enough to be seen at once";

    // It breathes: its size changes over the pulse, and it fades out toward the end of the three seconds.
    auto outermost = [&](std::int64_t age) {
        std::vector<sf::Vertex> at;
        appendLocalMarkerFor(at, snapshot, age);
        float far = 0;
        for (const sf::Vertex& vertex : at)
            far = std::max(far, std::hypot(vertex.position.x - centre.x, vertex.position.y - centre.y));
        return far;
    };
    EXPECT_NE(outermost(200), outermost(600));
    auto strongest = [&](std::int64_t age) {
        std::vector<sf::Vertex> at;
        appendLocalMarkerFor(at, snapshot, age);
        sf::Uint8 alpha = 0;
        for (const sf::Vertex& vertex : at)
            alpha = std::max(alpha, vertex.color.a);
        return alpha;
    };
    EXPECT_LT(strongest(2'950), strongest(1'500) / 4);
    EXPECT_LT(strongest(10), strongest(1'500) / 4) << "fades in";
}

TEST(LocalMarker, NoRingWithoutACharacterOnTheFloorAndCopiesAcrossTheEdges)
{
    const struct {
        const char* what;
        void (*change)(ArenaSnapshot&);
        std::int64_t age;
        std::size_t rings; // how many whole rings are drawn
    } cases[] = {
        {"no ring shown", [](ArenaSnapshot&) {}, -1, 0},
        {"a guest has no local player", [](ArenaSnapshot& s) { s.localPlayer = -1; }, 500, 0},
        {"docked", [](ArenaSnapshot& s) { s.players[1].docked = true; }, 500, 0},
        {"a Gearlet out of lives", [](ArenaSnapshot& s) { s.players[1].lives = 0; }, 500, 0},
        {"unassigned", [](ArenaSnapshot& s) { s.players[1].team = -1; }, 500, 0},
        {"the Fireball (black ring)", [](ArenaSnapshot& s) { s.localPlayer = 0; }, 500, 1},
        {"near the right edge",
         [](ArenaSnapshot& s) {
             s.players[1].position = {95, 0};
         },
         500, 2},
        {"near a corner",
         [](ArenaSnapshot& s) {
             s.players[1].position = {-92, 93};
         },
         500, 3},
    };
    std::vector<sf::Vertex> one;
    const ArenaSnapshot plain = snapshotWithMe();
    appendLocalMarkerFor(one, plain, 500);
    for (const auto& c : cases) {
        ArenaSnapshot snapshot = snapshotWithMe();
        c.change(snapshot);
        std::vector<sf::Vertex> ring;
        appendLocalMarkerFor(ring, snapshot, c.age);
        EXPECT_EQ(ring.size(), c.rings * one.size()) << c.what;
    }
}

} // namespace
} // namespace rz
