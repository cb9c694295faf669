/*
 * Decides when a running match has heard nothing from the server for too long. When it has, draws
 * a red band with yellow text, centred across the top of the arena. The silence is read from the
 * connection's contact clock, and nothing is drawn without a widget target.
 */
#include "app/connection_notice.hpp"

#include "app/settings.hpp"
#include "app/widgets.hpp"
#include "match/arena_geometry.hpp"
#include "net/connection_state.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

namespace rz {

bool connectionUnstable(bool matchRunning, double silenceSeconds)
{
    // The comparison is strict: exactly 0.5 s of silence still shows nothing.
    return matchRunning && silenceSeconds > UnstableAfterSeconds;
}

void drawConnectionNotice(bool matchRunning)
{
    sf::RenderTarget* target = widgetTarget();
    if (!target || !connectionUnstable(matchRunning, connection().contactClock.elapsedSeconds()))
        return;
    Settings& settings = Settings::instance();
    const ArenaFrame arena =
        arenaFrame(settings.get("window.width").asFloat(), settings.get("window.height").asFloat());

    sf::Text text("CONNECTION UNSTABLE", getFont("acens"), 30);
    text.setFillColor(sf::Color(255, 220, 0));
    const sf::FloatRect bounds = text.getLocalBounds();
    // The band adds 30 units on each side of the text. The text sits 30 in from the band's left
    // edge, with its own left bearing taken off so that the glyphs line up rather than their box.
    const float bandWidth = bounds.width + 60.0f;
    const float bandLeft = arena.x + (arena.side - bandWidth) / 2.0f;
    const float bandTop = arena.y + 12.0f;
    sf::RectangleShape band({bandWidth, 48.0f});
    band.setPosition(bandLeft, bandTop);
    band.setFillColor(sf::Color(120, 0, 0, 190));
    target->draw(band);
    drawShadowedText(*target, text, {bandLeft + 30.0f - bounds.left, bandTop + 7.0f}, {0.0f, 2.0f});
}

} // namespace rz
