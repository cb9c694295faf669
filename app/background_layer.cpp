/*
 * Caches the window background and a screen's panels in one render texture and copies it to the
 * window each frame. Each frame calls beginBackgroundFrame, then drawBackground, then the screen's
 * drawBackgroundPanel and coverBackground calls. Those calls are recorded, and on the next frame
 * of the same screen they become the panels baked into the texture and the rectangles the copy
 * leaves out. A screen change empties both lists, so a screen's first frame draws its panels
 * directly. When the render texture cannot be created, everything is drawn straight onto the
 * target.
 */
#include "app/background_layer.hpp"

#include "app/widgets.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace rz {

namespace {

constexpr float topBarHeight = 50.0f;

// A panel is compared by its area and frame pointer only; equal lists mean the texture needs no
// repaint.
struct Panel {
    sf::FloatRect area;
    NineSliceFrame* glass = nullptr;
    bool operator==(const Panel& other) const { return area == other.area && glass == other.glass; }
};

// layerFor creates this on first use; releaseBackground destroys it along with the rest of the
// state.
struct BackgroundLayer {
    sf::RenderTexture texture;
    sf::Vector2u size;
    std::vector<Panel> baked; // in the texture, in drawing order
    // This is false when creating the render texture at the current size failed.
    bool usable = false;
    bool painted = false;
};

struct BackgroundState {
    std::unique_ptr<BackgroundLayer> layer;
    // It starts at -1, so the first beginBackgroundFrame counts as a screen change unless it
    // passes -1.
    int screen = -1;
    std::vector<Panel> recorded;           // drawn by the current frame's screen
    std::vector<Panel> wanted;             // what this frame's background holds, when usable
    std::vector<sf::FloatRect> coveredNow; // reported by the current frame's screen
    std::vector<sf::FloatRect> covered;    // left out of this frame's background
};

// What is left of `pieces` once `hole` is cut out of each, as at most four rectangles per piece.
std::vector<sf::FloatRect> cutOut(const std::vector<sf::FloatRect>& pieces, const sf::FloatRect& hole)
{
    std::vector<sf::FloatRect> left;
    for (const sf::FloatRect& piece : pieces) {
        sf::FloatRect overlap;
        // A piece that misses the hole, or only touches it along an edge, passes through
        // unchanged.
        if (!piece.intersects(hole, overlap) || overlap.width <= 0.0f || overlap.height <= 0.0f) {
            left.push_back(piece);
            continue;
        }
        const float right = piece.left + piece.width;
        const float bottom = piece.top + piece.height;
        const float overlapBottom = overlap.top + overlap.height;
        // Full-width strips above and below the overlap come first, then side strips only as tall
        // as the overlap. For example, piece (0,0,100,100) with hole (40,40,20,20) leaves
        // (0,0,100,40), (0,60,100,40), (0,40,40,20) and (60,40,40,20).
        if (overlap.top > piece.top)
            left.emplace_back(piece.left, piece.top, piece.width, overlap.top - piece.top);
        if (overlapBottom < bottom)
            left.emplace_back(piece.left, overlapBottom, piece.width, bottom - overlapBottom);
        if (overlap.left > piece.left)
            left.emplace_back(piece.left, overlap.top, overlap.left - piece.left, overlap.height);
        if (overlap.left + overlap.width < right)
            left.emplace_back(overlap.left + overlap.width, overlap.top, right - overlap.left - overlap.width,
                              overlap.height);
    }
    return left;
}

} // namespace

std::vector<sf::FloatRect> uncoveredPieces(const sf::FloatRect& whole, const std::vector<sf::FloatRect>& holes)
{
    std::vector<sf::FloatRect> pieces{whole};
    // Each hole is cut from every piece the earlier holes left, so overlapping holes are handled.
    for (const sf::FloatRect& hole : holes)
        pieces = cutOut(pieces, hole);
    return pieces;
}

namespace {

BackgroundState& state()
{
    // As a function-local static, this is constructed on first use.
    static BackgroundState instance;
    return instance;
}

void paintPanel(sf::RenderTarget& target, const Panel& panel)
{
    sf::RectangleShape backdrop({panel.area.width, panel.area.height});
    backdrop.setPosition(panel.area.left, panel.area.top);
    backdrop.setTexture(&getTexture("ui/gray_gradient_2"));
    target.draw(backdrop);
    if (!panel.glass)
        return;
    NineSliceFrame& frame = *panel.glass;
    // A frame without a texture gets a 0 by 0 size and no texture rectangle, so its pieces show
    // the fill colour alone.
    const sf::Vector2u textureSize = frame.texture ? frame.texture->getSize() : sf::Vector2u(0, 0);
    frame.piece.setTexture(frame.texture);
    frame.piece.setFillColor(frame.colour);
    for (const SlicePiece& slice :
         nineSlicePieces(frame, textureSize, panel.area.left, panel.area.top, panel.area.width, panel.area.height)) {
        frame.piece.setPosition(slice.drawn.left, slice.drawn.top);
        frame.piece.setSize(sf::Vector2f(slice.drawn.width, slice.drawn.height));
        if (frame.texture)
            frame.piece.setTextureRect(slice.textureRect);
        target.draw(frame.piece);
    }
}

void paintBackground(sf::RenderTarget& target, float width, float height)
{
    sf::VertexArray backdrop(sf::Quads, 4);
    // The gradient starts below the top bar, so the band above keeps the clear colour.
    backdrop[0] = sf::Vertex(sf::Vector2f(0.0f, topBarHeight), sf::Color(130, 130, 130));
    backdrop[1] = sf::Vertex(sf::Vector2f(width, topBarHeight), sf::Color(108, 108, 108));
    backdrop[2] = sf::Vertex(sf::Vector2f(width, height), sf::Color(16, 16, 16));
    backdrop[3] = sf::Vertex(sf::Vector2f(0.0f, height), sf::Color(24, 24, 24));
    target.draw(backdrop);

    sf::RectangleShape floor(sf::Vector2f(width, height / 4.0f));
    floor.setPosition(0.0f, 0.75f * height);
    floor.setTexture(&getTexture("floor"));
    // Additive blending brightens what lies beneath instead of replacing it.
    target.draw(floor, sf::BlendAdd);
}

// The cached layer for a view of width x height holding `panels`, repainted when either changed; null when
// render textures are not available.
BackgroundLayer* layerFor(float width, float height, const std::vector<Panel>& panels)
{
    // The size is rounded to whole pixels, so a view 1279.6 wide gets a 1280-pixel texture.
    const sf::Vector2u size(static_cast<unsigned>(width + 0.5f), static_cast<unsigned>(height + 0.5f));
    if (size.x == 0 || size.y == 0)
        return nullptr;
    BackgroundState& s = state();
    if (!s.layer)
        s.layer = std::make_unique<BackgroundLayer>();
    BackgroundLayer& layer = *s.layer;
    // A size change re-creates the texture and forces a repaint. A failed create leaves the layer
    // unusable until the size changes again.
    if (layer.size != size) {
        layer.size = size;
        layer.usable = layer.texture.create(size.x, size.y);
        layer.painted = false;
    }
    if (!layer.usable)
        return nullptr;
    // The layer is repainted only when the baked list differs in content or order from the wanted
    // one.
    if (!layer.painted || layer.baked != panels) {
        layer.texture.setView(sf::View(sf::FloatRect(0.0f, 0.0f, width, height)));
        layer.texture.clear(sf::Color::Black); // what the window is cleared to above the backdrop
        paintBackground(layer.texture, width, height);
        for (const Panel& panel : panels)
            paintPanel(layer.texture, panel);
        layer.texture.display();
        layer.baked = panels;
        layer.painted = true;
    }
    return &layer;
}

} // namespace

void beginBackgroundFrame(int screen)
{
    BackgroundState& s = state();
    const bool sameScreen = screen == s.screen;
    // The moved-from vector is cleared on the next line, so it starts empty whatever the move left
    // in it.
    s.wanted = sameScreen ? std::move(s.recorded) : std::vector<Panel>();
    s.recorded.clear();
    s.covered = sameScreen ? std::move(s.coveredNow) : std::vector<sf::FloatRect>();
    s.coveredNow.clear();
    s.screen = screen;
}

void drawBackground(sf::RenderTarget& target, float width, float height)
{
    BackgroundState& s = state();
    BackgroundLayer* layer = layerFor(width, height, s.wanted);
    if (!layer) {
        s.wanted.clear(); // nothing baked: the screen draws its panels itself
        // Nothing is left out either, because the full background is drawn directly below.
        s.covered.clear();
        target.clear(sf::Color::Black);
        paintBackground(target, width, height);
        return;
    }
    // A copy with nothing left out replaces every pixel of the window: a clear before it would only be painted
    // over, at the cost of a full-screen pass. Where the screen leaves pieces out, the clear stays.
    if (!s.covered.empty())
        target.clear(sf::Color::Black);
    const std::vector<sf::FloatRect> pieces = uncoveredPieces(sf::FloatRect(0.0f, 0.0f, width, height), s.covered);
    // This scales window coordinates to texture pixels; a view 1279.6 wide on a 1280-pixel texture
    // gives about 1.0003.
    const sf::Vector2f toTexture(static_cast<float>(layer->size.x) / width, static_cast<float>(layer->size.y) / height);
    sf::VertexArray copy(sf::Quads);
    for (const sf::FloatRect& piece : pieces) {
        // Each piece becomes one quad whose texture coordinates follow its position, so the same
        // area of the layer is copied.
        const sf::Vector2f corners[4] = {{piece.left, piece.top},
                                         {piece.left + piece.width, piece.top},
                                         {piece.left + piece.width, piece.top + piece.height},
                                         {piece.left, piece.top + piece.height}};
        for (const sf::Vector2f& corner : corners)
            copy.append(sf::Vertex(corner, sf::Vector2f(corner.x * toTexture.x, corner.y * toTexture.y)));
    }
    sf::RenderStates states(sf::BlendNone); // opaque everywhere: nothing beneath needs reading
    states.texture = &layer->texture.getTexture();
    target.draw(copy, states);
}

void coverBackground(const sf::FloatRect& area)
{
    state().coveredNow.push_back(area);
}

void drawBackgroundPanel(sf::RenderTarget& target, const sf::FloatRect& area, NineSliceFrame* glass)
{
    BackgroundState& s = state();
    const Panel panel{area, glass};
    // The panel is recorded even when it is skipped, so the next frame's wanted list keeps it
    // baked.
    s.recorded.push_back(panel);
    // A panel already baked into this frame's background lies beneath everything, so drawing it
    // again would only repeat it.
    if (std::find(s.wanted.begin(), s.wanted.end(), panel) == s.wanted.end())
        paintPanel(target, panel);
}

void releaseBackground()
{
    // Resetting the state destroys the layer and its render texture and empties every list.
    state() = BackgroundState();
}

} // namespace rz
