#include "match/local_marker.hpp"

#include "match/arena_geometry.hpp"
#include "match/player.hpp"

#include <algorithm>
#include <cmath>

namespace rz {

namespace {

constexpr float TwoPi = 6.2831853f;
constexpr std::size_t RingSegments = 40;
constexpr float PulseMilliseconds = 750.0f;
constexpr float FadeInMilliseconds = 150.0f;
constexpr float FadeOutMilliseconds = 500.0f;
// Band radii beyond the character's own edge, in world units: clear of the character and of a shield's disc
// (twice the radius) at the inner edge, soft enough at the outer edge to read as light on the floor.
constexpr float InnerGap = 1.5f;
constexpr float PeakGap = 5.0f;
constexpr float OuterGap = 10.0f;
constexpr float PeakAlpha = 235.0f;

sf::Color withAlpha(sf::Color colour, float alpha)
{
    colour.a = static_cast<sf::Uint8>(std::clamp(alpha, 0.0f, 255.0f));
    return colour;
}

// One band between two radii whose alpha goes from innerAlpha to outerAlpha, as triangles.
void appendBand(std::vector<sf::Vertex>& triangles, sf::Vector2f centre, float inner, float outer,
                sf::Color innerColour, sf::Color outerColour)
{
    for (std::size_t i = 0; i < RingSegments; ++i) {
        const float a0 = TwoPi * static_cast<float>(i) / RingSegments;
        const float a1 = TwoPi * static_cast<float>(i + 1) / RingSegments;
        const sf::Vector2f d0(std::cos(a0), std::sin(a0));
        const sf::Vector2f d1(std::cos(a1), std::sin(a1));
        const sf::Vertex p(centre + d0 * inner, innerColour), q(centre + d0 * outer, outerColour);
        const sf::Vertex r(centre + d1 * outer, outerColour), s(centre + d1 * inner, innerColour);
        triangles.insert(triangles.end(), {p, q, r, p, r, s});
    }
}

} // namespace

LocalMarker& localMarker()
{
    static LocalMarker marker;
    return marker;
}

void markRoundStart(LocalMarker& marker)
{
    marker.roundPending.store(true);
}

void markLocalRespawn(LocalMarker& marker, std::int64_t nowMilliseconds)
{
    marker.respawnAt.store(nowMilliseconds);
}

std::int64_t localMarkerAge(LocalMarker& marker, const std::function<bool()>& arenaCovered,
                            std::int64_t nowMilliseconds)
{
    // The flag before the cover: a round reset starts its return timer before it raises the flag, so a raised flag
    // is never judged by the timer of the round before (which would start the ring under the start screen).
    const bool pending = marker.roundPending.load();
    const bool covered = arenaCovered();
    if (pending && !covered && marker.roundPending.exchange(false))
        marker.roundShownAt = nowMilliseconds;
    const std::int64_t since = std::max(marker.roundShownAt, marker.respawnAt.load());
    if (covered || since == LocalMarker::Never)
        return -1;
    const std::int64_t age = nowMilliseconds - since;
    return age >= 0 && age < LocalMarkerMilliseconds ? age : -1;
}

void appendLocalMarker(std::vector<sf::Vertex>& triangles, sf::Vector2f centre, float radius, sf::Color colour,
                       std::int64_t ageMilliseconds)
{
    const float age = static_cast<float>(ageMilliseconds);
    const float pulse = std::sin(TwoPi * age / PulseMilliseconds); // starts at its middle, growing
    const float scale = 1.0f + 0.12f * pulse;
    const float fadeIn = std::clamp(age / FadeInMilliseconds, 0.0f, 1.0f);
    const float fadeOut =
        std::clamp((static_cast<float>(LocalMarkerMilliseconds) - age) / FadeOutMilliseconds, 0.0f, 1.0f);
    const float alpha = PeakAlpha * (0.8f + 0.2f * pulse) * fadeIn * fadeOut;
    const float inner = radius + InnerGap * scale;
    const float peak = radius + PeakGap * scale;
    const float outer = radius + OuterGap * scale;
    appendBand(triangles, centre, inner, peak, withAlpha(colour, 0.0f), withAlpha(colour, alpha));
    appendBand(triangles, centre, peak, outer, withAlpha(colour, alpha), withAlpha(colour, 0.0f));
}

void appendLocalMarkerFor(std::vector<sf::Vertex>& triangles, const ArenaSnapshot& snapshot,
                          std::int64_t ageMilliseconds)
{
    if (ageMilliseconds < 0 || snapshot.localPlayer < 0
        || static_cast<std::size_t>(snapshot.localPlayer) >= snapshot.players.size())
        return;
    const PlayerView& local = snapshot.players[static_cast<std::size_t>(snapshot.localPlayer)];
    const sf::Color* colour = teamColor(local.team);
    // Drawn where the character is: a docked player or a Gearlet out of lives has none on the floor.
    if (!colour || local.docked || (local.isGearlet() && local.lives <= 0))
        return;
    const float radius = static_cast<float>(local.radius);
    const WrapCopies copies = wrapCopies(local.position, radius + OuterGap * 1.12f, snapshot.grid);
    for (std::size_t i = 0; i < copies.count; ++i)
        appendLocalMarker(triangles, copies.positions[i], radius, *colour, ageMilliseconds);
}

} // namespace rz
