/*
 * Draws the status overlay: ping, link quality and frame rate right-aligned at the display's right
 * edge, plus the connection notice. It also draws the animated spinner and the red "reconnect"
 * band. pingText and frameRateText format the values. spinnerPhase turns elapsed milliseconds into
 * a sweep and a team colour index, which drawSpinner feeds to spinnerRing. Every drawing function
 * reads the display size from Settings, and the widget target may be absent, in which case only
 * the calls that do not need it still run.
 */
#include "app/status_overlay.hpp"

#include "app/connection_notice.hpp"
#include "app/frame_state.hpp"
#include "app/link_quality_display.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/widgets.hpp"
#include "match/player.hpp"
#include "net/connection_state.hpp"
#include "resources/asset_store.hpp"
#include "resources/platform.hpp"
#include "resources/angles.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>

namespace rz {

namespace {

constexpr float BandWidth = 800.0f;
constexpr float BandHeight = 84.0f;
constexpr float BandFade = 160.0f;
// Each of the 36 segments spans up to 10 degrees, so a full sweep covers the whole turn.
constexpr int SpinnerSteps = 37;

sf::Text statusText(const std::string& string, unsigned size = 16)
{
    sf::Text text(string, getFont("arial"), size);
    text.setStyle(sf::Text::Bold | sf::Text::Italic);
    return text;
}

// Black at (W - width - 10.5, y + 2), white at (W - width - 12, y).
void drawRightAligned(sf::RenderTarget& target, const std::string& string, float width, float y,
                      sf::Color colour = sf::Color::White, unsigned size = 16)
{
    sf::Text text = statusText(string, size);
    // The text's right end sits 12 px in from the display's right edge.
    const float textWidth = text.getLocalBounds().width;
    text.setFillColor(colour);
    drawShadowedText(target, text, {width - textWidth - 12.0f, y}, {1.5f, 2.0f});
}

sf::VertexArray spinnerRing(sf::Vector2f centre, float step, float outer, float inner, sf::Color colour)
{
    sf::VertexArray ring(sf::TriangleStrip, 2 * SpinnerSteps);
    for (int i = 0; i < SpinnerSteps; ++i) {
        // step is already in radians, so only the -90-degree offset needs converting. The first
        // pair is at 12 o'clock.
        const float angle = static_cast<float>(i) * step - 90.0f * DegreesToRadians;
        const sf::Vector2f direction(std::cos(angle), std::sin(angle));
        ring[2 * i] = sf::Vertex(centre + direction * outer, colour);
        ring[2 * i + 1] = sf::Vertex(centre + direction * inner, colour);
    }
    return ring;
}

} // namespace

std::string pingText(bool identified, float pingMean)
{
    if (!identified)
        return "Disconnected";
    // The mean is truncated toward zero, so 42.9 reads "Ping: 42ms".
    return "Ping: " + std::to_string(static_cast<std::int64_t>(pingMean)) + "ms";
}

std::string frameRateText(float framesPerSecond)
{
    // The rate is rounded to the nearest whole number, so 59.6 reads "60 fps".
    return std::to_string(static_cast<std::int64_t>(std::lround(framesPerSecond))) + " fps";
}

SpinnerPhase spinnerPhase(std::int64_t elapsedMilliseconds)
{
    // Non-negative remainders whatever the clock says, so the index always names a team colour.
    const std::int64_t withinCycle = ((elapsedMilliseconds % 2000) + 2000) % 2000;
    SpinnerPhase phase;
    // sweep runs from -1 to just under 1 over each 2-second cycle. The cycle starts as a full ring
    // counterclockwise, is empty at 1 s, and is nearly a full ring clockwise by its end.
    phase.sweep = static_cast<float>(withinCycle) / 1000.0f - 1.0f;
    const std::int64_t shifted = elapsedMilliseconds + 1000;
    // shifted % 1000 is negative only when shifted is, where the division truncated upward. For
    // example, -1001 ms gives shifted -1, seconds -1 and colour index 4.
    const std::int64_t seconds = shifted / 1000 - (shifted % 1000 < 0 ? 1 : 0); // whole seconds, rounded down
    // The index runs from 1 to 4 and advances on each whole second: 0 ms gives 2 and 1000 ms gives
    // 3.
    phase.colourIndex = static_cast<int>(((seconds % 4) + 4) % 4) + 1;
    return phase;
}

sf::Color spinnerColour(const SpinnerPhase& phase)
{
    const sf::Color* colour = teamColor(phase.colourIndex);
    // Falls back to white when teamColor gives no colour for the index.
    return colour ? *colour : sf::Color::White;
}

void drawStatusOverlay()
{
    sf::RenderTarget* target = widgetTarget();
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();
    const ConnectionState& link = connection();
    const bool identified = link.identified.load();
    if (target) {
        const float ping = link.pingMean.load();
        const std::int32_t loss = link.lossPercent.load();
        // A poor link colours both lines, so that the reason it lags shows at a glance.
        const sf::Color colour = identified ? linkLevelColour(linkLevel(ping, loss)) : sf::Color::White;
        drawRightAligned(*target, pingText(identified, ping), width, 18.0f, colour);
        if (identified)
            drawRightAligned(*target, linkQualityText(link.jitterMean.load(), loss), width, 40.0f, colour, 13);
    }
    // The connection notice is drawn even when there is no widget target.
    drawConnectionNotice(matchRunning());
    if (target)
        drawRightAligned(*target, frameRateText(frameState().timer.framesPerSecond()), width, height - 32.0f);
}

void drawSpinner(sf::RenderTarget& target, sf::Vector2f centre)
{
    // Milliseconds since program start drive the animation, so every spinner drawn in a frame
    // shows the same phase.
    const std::int64_t elapsed = (monotonicNanoseconds() - programStartNanoseconds()) / 1'000'000;
    const SpinnerPhase phase = spinnerPhase(elapsed);
    const float step = phase.sweep * 10.0f * DegreesToRadians;
    // The white ring reaches 1 px further out and 1 px further in than the coloured one drawn over
    // it, leaving a thin white border on both edges.
    target.draw(spinnerRing(centre, step, 85.0f, 66.2f, sf::Color::White));
    target.draw(spinnerRing(centre, step, 84.0f, 67.2f, spinnerColour(phase)));
}

void drawReconnectNotice()
{
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();
    const float x0 = (width - BandWidth) / 2.0f;
    // The band is centred on 40% of the display height. On 1920 x 1080 it spans x 560 to 1360 and
    // y 390 to 474.
    const float y0 = 0.4f * height - BandHeight / 2.0f;
    const sf::Vector2f centre(width / 2.0f, 0.4f * height);

    // The spinner goes down first, so the band and the text draw over it.
    drawSpinner(*target, centre);

    sf::VertexArray band(sf::TriangleStrip, 8);
    const float xs[] = {x0, x0 + BandFade, x0 + BandWidth - BandFade, x0 + BandWidth};
    // Alpha ramps from 0 to 180 across the first and last 160 px, so the band fades out at both
    // ends.
    const sf::Uint8 alphas[] = {0, 180, 180, 0};
    for (int column = 0; column < 4; ++column) {
        const sf::Color colour(180, 0, 0, alphas[column]);
        band[2 * column] = sf::Vertex({xs[column], y0}, colour);
        band[2 * column + 1] = sf::Vertex({xs[column], y0 + BandHeight}, colour);
    }
    target->draw(band);

    sf::Text text("ATTEMPTING TO RECONNECT", getFont("acens"), 42);
    text.setFillColor(sf::Color::White);
    const float x = x0 + (BandWidth - text.getLocalBounds().width) / 2.0f;
    drawShadowedText(*target, text, {x, y0 + 12.0f}, {0.0f, 3.0f});

    drawImage("ui/separator", x0, y0 - 1.0f, BandWidth, -1, 255);
    // The two separators line the band's top and bottom edges.
    drawImage("ui/separator", x0, y0 + 83.0f, BandWidth, -1, 255);
}

} // namespace rz
