// The map panel: a miniature of the arena floor, and over it the effect layer in a view of its own, so that the
// lobby flame (emitted at (0, -82)) burns in the middle of the map.
#include "app/lobby_panels.hpp"

#include "match/match_group.hpp"
#include "match/particle_atlas.hpp"
#include "match/particle_store.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>

namespace rz {

namespace {

// World units above the flame's origin shown at the map's centre: the flame rises from the lower middle.
constexpr float FlameViewCentreY = -60.0f;

// Draws the arena grid as textured squares fitted inside area, keeping them square and centred; an
// empty grid draws nothing.
void drawMiniature(sf::RenderTarget& target, const sf::FloatRect& area, const ArenaGrid& grid)
{
    if (grid.empty())
        return;
    // The smaller per-axis size keeps cells square: a 20 × 10 grid in a 448 × 448 area gives 22.4,
    // and the 224 of spare height is split above and below.
    const float cell =
        std::min(area.width / static_cast<float>(grid.width), area.height / static_cast<float>(grid.height));
    const float left = area.left + (area.width - cell * static_cast<float>(grid.width)) / 2.0f;
    const float top = area.top + (area.height - cell * static_cast<float>(grid.height)) / 2.0f;
    const sf::Texture& tile = getTexture("stonetile");
    const sf::Vector2f tileSize(static_cast<float>(tile.getSize().x), static_cast<float>(tile.getSize().y));
    sf::VertexArray cells(sf::Triangles);
    for (std::uint32_t row = 0; row < grid.height; ++row) {
        for (std::uint32_t column = 0; column < grid.width; ++column) {
            // Non-zero cells are tinted red; zero cells use white, which leaves the tile texture's
            // own colours unchanged.
            const sf::Color colour =
                grid.cells[row * grid.width + column] != 0 ? sf::Color(180, 0, 0) : sf::Color::White;
            const float x = left + cell * static_cast<float>(column);
            const float y = top + cell * static_cast<float>(row);
            // Each quad maps the whole tile texture and is emitted as triangles a-b-c and a-c-d,
            // so one draw call covers every cell.
            const sf::Vertex a({x, y}, colour, {0.0f, 0.0f});
            const sf::Vertex b({x + cell, y}, colour, {tileSize.x, 0.0f});
            const sf::Vertex c({x + cell, y + cell}, colour, tileSize);
            const sf::Vertex d({x, y + cell}, colour, {0.0f, tileSize.y});
            for (const sf::Vertex& corner : {a, b, c, a, c, d})
                cells.append(corner);
        }
    }
    target.draw(cells, &tile);
}

} // namespace

void drawLobbyMap(sf::RenderTarget& target, const LobbyLayout& layout)
{
    drawPanel(target, layout.map);
    // The grid is copied while the MatchAccess object is alive, so the drawing below runs after
    // that scope has closed.
    ArenaGrid grid;
    {
        const MatchAccess access;
        grid = access.state().grid;
    }
    const float margin = 16.0f * layout.sy;
    drawMiniature(target,
                  {layout.map.left + margin, layout.map.top + margin, layout.map.width - 2.0f * margin,
                   layout.map.height - 2.0f * margin},
                  grid);

    const sf::View saved = target.getView();
    const sf::Vector2f targetSize(static_cast<float>(target.getSize().x), static_cast<float>(target.getSize().y));
    // Dividing the map size by sy keeps world units at design scale on any display, and the view
    // is centred at FlameViewCentreY on the vertical axis.
    sf::View flameView({0.0f, FlameViewCentreY}, {layout.map.width / layout.sy, layout.map.height / layout.sy});
    // A viewport is given as fractions of the target, so the map rectangle is divided by the
    // target's pixel size.
    flameView.setViewport({layout.map.left / targetSize.x, layout.map.top / targetSize.y,
                           layout.map.width / targetSize.x, layout.map.height / targetSize.y});
    target.setView(flameView);
    drawParticleLayer(target, EffectLayer);
    // Restoring the saved view lets later panels draw in the usual coordinates.
    target.setView(saved);
}

} // namespace rz
