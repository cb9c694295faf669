#pragma once
// Draws textured quads, discs and plain triangles in the order they are given, merging neighbours that share a
// texture and blend mode into one draw call. The picture is the same as drawing each shape on its own; only the
// number of calls drops. Counts the calls it makes, so the screens and benchmarks can report them.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace sf {
class RenderTarget;
class Texture;
}

namespace rz {

class SpriteBatch {
public:
    explicit SpriteBatch(sf::RenderTarget& target)
        : target(&target)
    {
    }
    ~SpriteBatch() { flush(); }
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // A size.x x size.y rectangle showing the whole texture, placed with `origin` (in its own units) at
    // `position` and turned by `degrees` about it. A null texture draws the plain colour.
    void quad(const sf::Texture* texture, sf::Vector2f position, sf::Vector2f size, sf::Vector2f origin, float degrees,
              sf::Color colour, const sf::BlendMode& blend = sf::BlendAlpha);
    // A disc of `points` corners centred on `centre`, the texture stretched over its bounding square.
    void disc(const sf::Texture* texture, sf::Vector2f centre, float radius, sf::Color colour, unsigned points = 30,
              const sf::BlendMode& blend = sf::BlendAlpha);
    // A circle's outline of `thickness` outside `radius`, untextured.
    void ring(sf::Vector2f centre, float radius, float thickness, sf::Color colour, unsigned points = 30);
    // Ready-made triangles (three vertices each).
    void triangles(const sf::Texture* texture, const std::vector<sf::Vertex>& vertices,
                   const sf::BlendMode& blend = sf::BlendAlpha);

    // Draws what is pending; needed before anything else draws on the target.
    void flush();
    std::size_t drawCalls() const { return calls; }

private:
    void use(const sf::Texture* texture, const sf::BlendMode& blend);
    sf::Vector2f textureSize() const;

    sf::RenderTarget* target;
    const sf::Texture* currentTexture = nullptr;
    sf::BlendMode currentBlend = sf::BlendAlpha;
    std::vector<sf::Vertex> pending;
    std::size_t calls = 0;
};

// Every draw call the match screens made since the last reset (their batches, texts and particle runs).
std::size_t& matchDrawCalls();

} // namespace rz
