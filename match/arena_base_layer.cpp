/*
 * Keeps one process-wide cached picture of the arena's base and copies it onto the target instead
 * of repainting it each frame. drawArenaBase compares the cache's key with the current grid,
 * target size and window size. On a change, paintBase renders the painter's output into a
 * multisampled render texture sized to the square's pixel rectangle, reads it back into a plain
 * texture and marks it usable. When that fails, the painter draws straight onto the target every
 * frame, and releaseArenaBase drops the cache so the next draw repaints.
 */
#include "match/arena_base_layer.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cmath>
#include <memory>

namespace rz {

namespace {

// The cache's key (grid size and cells, target size, window size) and its result: the painted
// pixels and where on the target they go; usable stays false until a paint succeeds.
struct ArenaBase {
    sf::Texture texture; // a plain copy: the multisampled render texture is let go once painted
    std::uint32_t gridWidth = 0;
    std::uint32_t gridHeight = 0;
    std::vector<std::uint32_t> cells;
    sf::Vector2u targetSize;
    sf::IntRect pixels;
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    bool usable = false;
};

// Created on the first draw and dropped by releaseArenaBase; one cache serves every target, so
// alternating targets of different sizes repaint each time.
std::unique_ptr<ArenaBase> cached;

bool sameKey(const ArenaBase& base, const ArenaGrid& grid, sf::Vector2u targetSize, float windowWidth,
             float windowHeight)
{
    return base.gridWidth == grid.width && base.gridHeight == grid.height && base.cells == grid.cells
        && base.targetSize == targetSize && base.windowWidth == windowWidth && base.windowHeight == windowHeight;
}

// Only a window reports its multisampling level; any other target, such as a render texture,
// counts as none.
unsigned antialiasingOf(const sf::RenderTarget& target)
{
    if (const auto* window = dynamic_cast<const sf::RenderWindow*>(&target))
        return window->getSettings().antialiasingLevel;
    return 0;
}

// Paints the base into a render texture the size of its pixels on target, with target's multisampling, so the
// copy matches what painting on target would show.
void paintBase(ArenaBase& base, sf::RenderTarget& target, const ArenaGrid& grid, const ArenaFrame& frame,
               float windowWidth, float windowHeight, float outline, const ArenaBasePainter& paint)
{
    base.gridWidth = grid.width;
    base.gridHeight = grid.height;
    base.cells = grid.cells;
    base.targetSize = target.getSize();
    base.windowWidth = windowWidth;
    base.windowHeight = windowHeight;
    // The key is stored before any step that can fail, so a failed paint is not retried until the
    // key changes; until then each frame paints directly.
    base.usable = false;

    const sf::Vector2f topLeft(frame.x - outline, frame.y - outline);
    const float span = frame.side + 2.0f * outline;
    const sf::Vector2i from = target.mapCoordsToPixel(topLeft);
    const sf::Vector2i to = target.mapCoordsToPixel(topLeft + sf::Vector2f(span, span));
    // Example: an 800×600 window under a one-to-one view with outline 4 has its frame at (140, 40)
    // with side 520, so topLeft is (136, 36), span is 528 and the rectangle is 528×528 at (136,
    // 36).
    base.pixels = sf::IntRect(from.x, from.y, to.x - from.x, to.y - from.y);
    if (base.pixels.width <= 0 || base.pixels.height <= 0)
        return;

    sf::RenderTexture canvas;
    sf::ContextSettings settings;
    settings.antialiasingLevel = antialiasingOf(target);
    if (!canvas.create(static_cast<unsigned>(base.pixels.width), static_cast<unsigned>(base.pixels.height), settings))
        return;
    const sf::View square(sf::FloatRect(topLeft.x, topLeft.y, span, span));
    sf::View world = worldView(grid, frame, windowWidth, windowHeight);
    // The world view fills only the square, inset by the outline on each side: with span 528 and
    // outline 4 its viewport starts at 4/528 ≈ 0.0076 and is 520/528 ≈ 0.985 wide.
    const float inset = outline / span;
    world.setViewport(sf::FloatRect(inset, inset, frame.side / span, frame.side / span));
    canvas.clear(sf::Color::Transparent);
    paint(canvas, square, world);
    canvas.display();
    // Reading back through an image leaves a single-sampled texture; canvas and its multisampled
    // buffers are freed when the function returns.
    base.usable = base.texture.loadFromImage(canvas.getTexture().copyToImage());
}

} // namespace

void drawArenaBase(sf::RenderTarget& target, const ArenaGrid& grid, const ArenaFrame& frame, float windowWidth,
                   float windowHeight, float outline, const ArenaBasePainter& paint)
{
    const sf::View saved = target.getView();
    if (!cached)
        cached = std::make_unique<ArenaBase>();
    if (!sameKey(*cached, grid, target.getSize(), windowWidth, windowHeight))
        paintBase(*cached, target, grid, frame, windowWidth, windowHeight, outline, paint);
    if (!cached->usable) {
        // Fallback: the saved view, in the window's units, serves as the square view.
        paint(target, saved, worldView(grid, frame, windowWidth, windowHeight));
        target.setView(saved);
        return;
    }
    // Opaque throughout (the square is filled, the outline solid): a plain copy, pixel for pixel.
    sf::Sprite copy(cached->texture);
    copy.setPosition(static_cast<float>(cached->pixels.left), static_cast<float>(cached->pixels.top));
    // The default view maps one unit to one pixel, so the sprite lands exactly on the rectangle
    // measured in paintBase; BlendNone overwrites the target's colour and alpha rather than
    // blending.
    target.setView(target.getDefaultView());
    target.draw(copy, sf::BlendNone);
    target.setView(saved);
}

void releaseArenaBase()
{
    cached.reset();
}

} // namespace rz
