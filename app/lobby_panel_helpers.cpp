/*
 * Holds two drawing helpers that the lobby panels share: a glass-framed backdrop for a rectangle,
 * and a bold heading with a separator placed headingGap above a panel's top.
 */
#include "app/lobby_panels.hpp"

#include "app/background_layer.hpp"
#include "app/widgets.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

namespace rz {

void drawPanel(sf::RenderTarget& target, const sf::FloatRect& area)
{
    // Static, so the frame and its texture lookup are made only on the first call.
    static NineSliceFrame glass(&getTexture("ui/menu_box_glass_default"), 7, 7);
    drawBackgroundPanel(target, area, &glass);
}

void drawHeading(sf::RenderTarget& target, const LobbyLayout& layout, const std::string& text, float x, float panelTop)
{
    sf::Text heading(text, getFont("exo2"), static_cast<unsigned>(34.0f * layout.sy));
    heading.setStyle(sf::Text::Bold);
    drawShadowedText(target, heading, {x + 4.0f * layout.sx, panelTop - layout.headingGap}, {2.0f, 2.0f * layout.sy});
    drawImage("ui/separator", x, panelTop - 10.0f * layout.sy, 300.0f * layout.sx, -1, 200);
}

} // namespace rz
