#include "match/particle.hpp"

#include <algorithm>

namespace rz {

bool advanceParticle(Particle& particle)
{
    particle.position += particle.velocity;
    if (particle.immortal)
        particle.life = 1;
    else
        particle.life -= 1;
    if (!particle.noGrowth) {
        particle.scale.x *= particle.growth.x;
        particle.scale.y *= particle.growth.y;
    }
    particle.velocity.x *= 1.0f - particle.drag;
    if (particle.gravity == 0.0f)
        particle.velocity.y *= 1.0f - particle.drag;
    else
        particle.velocity.y += particle.gravity;
    return particle.immortal || particle.life > 0;
}

std::uint8_t particleAlpha(const Particle& particle)
{
    float alpha = 255.0f;
    // An immortal particle's life is pinned to 1 and it never nears an end, so it does not fade: by the fade rule
    // alone the lobby flame would burn at alpha 5. A fade of 0 (or less) would divide by zero: no fade either.
    if (!particle.immortal && particle.fadeTicks > 0.0f)
        alpha = std::min(255.0f, static_cast<float>(particle.life) * 255.0f / particle.fadeTicks);
    alpha = std::max(0.0f, alpha);
    std::int32_t whole = static_cast<std::int32_t>(alpha);
    if (particle.color.maxAlpha != 255) {
        const float scaled = static_cast<float>(particle.color.maxAlpha) / 255.0f * static_cast<float>(whole);
        whole = std::clamp(static_cast<std::int32_t>(scaled), 0, 255);
    }
    return static_cast<std::uint8_t>(whole);
}

} // namespace rz
