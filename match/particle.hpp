#pragma once
// One sprite of a transient effect: a plain value of fixed size, advanced once per frame until its life runs out.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>

namespace sf {
class Texture;
}

namespace rz {

struct ParticleColor {
    std::int32_t r = 255;
    std::int32_t g = 255;
    std::int32_t b = 255;
    std::int32_t maxAlpha = 255; // scales the faded alpha when below 255
};

struct Particle {
    sf::Vector2f position;
    sf::Vector2f velocity;
    sf::Vector2f scale; // both below 0.001 in magnitude: not drawn
    sf::Vector2f growth;
    bool noGrowth = true;      // an emitter that sets growth clears it
    std::int32_t life = 20;    // ticks left
    float fadeTicks = 50.0f;   // opaque until life falls below this, then fades linearly
    std::int32_t rotation = 0; // degrees
    bool immortal = false;     // life pinned to 1: leaves only with a clear
    ParticleColor color;
    sf::BlendMode blend = sf::BlendAdd;
    const sf::Texture* texture = nullptr; // an asset-store entry, never owned
    bool animated = false;                // the texture is a sheet of frames
    std::uint32_t frameWidth = 0;
    std::uint32_t frameHeight = 0;
    std::uint32_t frameCount = 0; // 0 counts as 1
    std::uint32_t frame = 0;
    std::uint32_t frameDelay = 0;     // ticks per frame
    std::uint32_t frameCountdown = 0; // ticks left on this frame; emitters start it at frameDelay
    float drag = 0.0f;                // velocity damping per tick
    float gravity = 0.0f;             // added to the vertical velocity per tick when not 0
};

// One tick of a particle's motion and life; answers whether it is still alive.
bool advanceParticle(Particle& particle);
// The alpha a particle is drawn with: min(255, life x 255 / fadeTicks) (255 for an immortal one), then scaled by
// maxAlpha / 255.
std::uint8_t particleAlpha(const Particle& particle);

} // namespace rz
