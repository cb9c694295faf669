#pragma once
// The catalogue of effects: each emitter builds its particles (constants as the effects were tuned) and adds them to
// the effect layer of the store in one go. Random values come from the one process-wide source.
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

namespace sf {
class RenderTarget;
}

namespace rz {

// "particle/smoke/blackSmoke07" style names: the value padded to two digits.
std::string twoDigitSuffix(std::int32_t value);

// The looping flame over the lobby's map, at (0, -82).
void emitLobbyFlame();
// Ten sparkles where an item appears.
void emitSpawnSparkle(sf::Vector2f position);
// A gem picked up: two flashes and ten sparks fading from white to the item's colour.
void emitItemBurst(sf::Vector2f position, sf::Color itemColour);
// Ten puffs of steam at a player.
void emitSteamPuff(sf::Vector2f position);
// Sparks along the path of a teleport from `from` to `to`; nothing when the two points coincide.
void emitTeleportTrail(sf::Vector2f from, sf::Vector2f to, sf::Color teamColour);
// The shock ring of a hit on a Gearlet; teams outside 1..4 have no ring and emit nothing.
void emitHitFlash(sf::Vector2f position, std::int32_t team);
// Five sparks in a team colour.
void emitSparkBurst(sf::Vector2f position, sf::Color teamColour);
// The Fireball's own flame, every drawn frame; alpha 64 while it is cloaked.
void emitFireballFlame(sf::Vector2f position, std::uint8_t alpha);
// The extra flame of each flame point, every drawn frame.
void emitFlamePointFlame(sf::Vector2f position);
// The invulnerability glow: two counter-rotating flares drawn at once, then now and then one sparkle particle.
void drawInvulnerabilityGlow(sf::RenderTarget& target, sf::Vector2f position, bool flagZero);
// A fading copy of a boosting Gearlet; skipped for teams outside 0..4 and for a texture of width 0.
void emitBoostAfterimage(sf::Vector2f position, std::int32_t team, std::int32_t radius);

} // namespace rz
