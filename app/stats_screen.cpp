/*
 * Shows the global win-rate statistics as two ring charts, or a spinner while they load, or a
 * message when they are unavailable, always with a button back to the main menu. buildCharts turns
 * a StatisticsRecord into ChartSpec values, labels and colours, chartCentre places each chart, and
 * ringStrip yields the triangle strips that drawCharts layers into border, ring and arc.
 * updateStatsScreen sets the caption and handles the button click, while drawStatsScreen picks
 * what to draw from globalStatisticsState each frame. Both read the display size from Settings and
 * share mainMenuButtonArea, so the drawn button and its click area coincide.
 */
#include "app/stats_screen.hpp"

#include "app/frame_state.hpp"
#include "app/main_menu_layout.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/status_overlay.hpp"
#include "app/widgets.hpp"
#include "net/connection_state.hpp"
#include "resources/asset_store.hpp"
#include "resources/angles.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace rz {

namespace {
// At the 5 degrees per step that drawCharts passes, 73 vertex pairs span 72 segments, exactly 360
// degrees, so the last pair lands on the first and closes the ring. An arc passes 5 x value
// instead: a value of 0.25 gives 1.25 degrees per step and a 90-degree arc.
constexpr int RingSteps = 73;
// The text a statistics value holds when there is no data. chartFraction maps it to -1, and
// buildCharts reuses it as the losses label.
const char* const NoData = "N/A";
}

std::string percentText(double fraction)
{
    // Hundredths, truncated; the tiny allowance keeps 0.6667 from reading 66.66 through binary rounding.
    const double hundredths = fraction * 10000.0;
    // Converting to int64 truncates toward zero, so the allowance is pushed away from zero for
    // either sign. For example, -0.123 gives -1230 and reads "-12.30%".
    const std::int64_t whole = static_cast<std::int64_t>(hundredths + (hundredths < 0 ? -1e-6 : 1e-6));
    const std::int64_t magnitude = std::llabs(whole);
    // The sign is printed once, apart from the magnitude, so neither part carries its own minus.
    // Decimals below 10 get a leading zero, so 0.5 reads "50.00%".
    const std::int64_t decimals = magnitude % 100;
    return std::string(whole < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + (decimals < 10 ? "0" : "")
        + std::to_string(decimals) + "%";
}

float chartFraction(StatisticsRecord& record, const std::string& key)
{
    SettingValue& value = record[key];
    // The record stores percentages. Anything other than "N/A" is read as a number of percent, so
    // 62.5 becomes 0.625.
    if (value.equalsText(NoData))
        return -1.0f;
    return value.asFloat() * 0.01f;
}

std::array<ChartSpec, 2> buildCharts(StatisticsRecord& global)
{
    std::array<ChartSpec, 2> charts;
    ChartSpec& overall = charts[0];
    overall.value = chartFraction(global, "overall-winrate");
    // Losses are the rest of the turn; without data there is no rest to show either.
    const std::string losses = overall.value < 0.0f ? NoData : percentText(1.0 - static_cast<double>(overall.value));
    overall.labels = {"Wins\n" + global["overall-winrate"].asText(), "Losses\n" + losses};
    overall.outerRadius = 240.0f;
    overall.innerRadius = 84.0f;
    overall.ringOuter = sf::Color(50, 0, 0);
    overall.ringInner = sf::Color(120, 0, 0);
    overall.arcOuter = sf::Color(40, 180, 0);
    overall.arcInner = sf::Color(180, 255, 0);
    overall.title = "Overall Per-Player Winrate";

    ChartSpec& roles = charts[1];
    // The role chart's arc shows only the gearlet share. The fireball label quotes its own record
    // entry and does not feed the arc.
    roles.value = chartFraction(global, "gearlet-winrate");
    roles.labels = {"Rorezido\n" + global["gearlet-winrate"].asText(),
                    "Fireball\n" + global["fireball-winrate"].asText()};
    roles.outerRadius = 320.0f;
    roles.innerRadius = 108.0f;
    roles.ringOuter = sf::Color(180, 120, 0);
    roles.ringInner = sf::Color(255, 180, 0);
    roles.arcOuter = sf::Color(0, 80, 120);
    roles.arcInner = sf::Color(0, 180, 255);
    roles.title = "Global Winrate by Role";
    return charts;
}

sf::Vector2f chartCentre(int index, float width, float height)
{
    const float cx = width / 2.0f;
    // Index 0 lands at 0.375 x cx and index 1 at the middle: 360 and 960 on a 1920-wide display.
    // Both sit on the vertical middle.
    return {cx + 0.625f * cx * static_cast<float>(index - 1), height / 2.0f};
}

sf::VertexArray ringStrip(sf::Vector2f centre, float outerRadius, float innerRadius, float degreesPerStep,
                          sf::Color outer, sf::Color inner)
{
    sf::VertexArray strip(sf::TriangleStrip, 2 * RingSteps);
    for (int j = 0; j < RingSteps; ++j) {
        // Starting at -90 degrees puts the first pair at 12 o'clock. Screen y grows downwards, so
        // growing angles run clockwise.
        const float angle = (static_cast<float>(j) * degreesPerStep - 90.0f) * DegreesToRadians;
        const sf::Vector2f direction(std::cos(angle), std::sin(angle));
        strip[2 * j] = sf::Vertex(centre + direction * outerRadius, outer);
        // Alternating outer and inner points makes each consecutive triple one triangle of the
        // band, with colour blended from the outer edge to the inner one.
        strip[2 * j + 1] = sf::Vertex(centre + direction * innerRadius, inner);
    }
    return strip;
}

namespace {

void drawCharts(sf::RenderTarget& target, float width, float height)
{
    StatisticsRecord global = globalStatistics();
    const std::array<ChartSpec, 2> charts = buildCharts(global);
    for (int index = 0; index < 2; ++index) {
        const ChartSpec& chart = charts[static_cast<std::size_t>(index)];
        const sf::Vector2f centre = chartCentre(index, width, height);
        const bool noData = chart.value < 0.0f;
        // The white border shows only just outside and just inside the ring: two thin strips that share the
        // ring's edges, rather than a whole white ring painted beneath it. Every ring colour is opaque, so
        // blending would give each covered sample the ring's colour anyway: drawn without it, nothing beneath
        // is read.
        const sf::RenderStates opaque(sf::BlendNone);
        // Order matters: the two white border strips go first, then the ring, then the arc over
        // it. With blending off, each strip overwrites what lies below.
        target.draw(
            ringStrip(centre, chart.outerRadius + 2.0f, chart.outerRadius, 5.0f, sf::Color::White, sf::Color::White),
            opaque);
        target.draw(
            ringStrip(centre, chart.innerRadius, chart.innerRadius - 2.0f, 5.0f, sf::Color::White, sf::Color::White),
            opaque);
        target.draw(ringStrip(centre, chart.outerRadius, chart.innerRadius, 5.0f,
                              noData ? sf::Color::Black : chart.ringOuter, noData ? sf::Color::Black : chart.ringInner),
                    opaque);
        // A value of exactly 0, or no data, draws no arc and leaves only the ring, which is black
        // when there is no data.
        if (chart.value > 0.0f)
            target.draw(ringStrip(centre, chart.outerRadius, chart.innerRadius, 5.0f * chart.value, chart.arcOuter,
                                  chart.arcInner),
                        opaque);

        sf::Text label(std::string(), getFont("zrnic_rg"), 32);
        label.setFillColor(sf::Color::White);
        for (int k = 0; k < 2; ++k) {
            // Labels sit at 75 and 105 degrees, just either side of 12 o'clock, at 0.8 of the
            // outer radius, which lies inside the ring band. y is subtracted because screen y
            // grows downwards.
            const float theta = (75.0f + 30.0f * static_cast<float>(k)) * DegreesToRadians;
            sf::Vector2f at(centre.x + 0.8f * chart.outerRadius * std::cos(theta),
                            centre.y - 0.8f * chart.outerRadius * std::sin(theta));
            label.setString(chart.labels[static_cast<std::size_t>(k)]);
            // The second label, left of the top, is shifted left by its width so that it ends at
            // its anchor instead of starting there.
            if (k == 1)
                at.x -= label.getLocalBounds().width;
            drawShadowedText(target, label, at, {1.0f, 3.0f});
        }

        sf::Text title(chart.title, getFont("exo2"), 40);
        title.setFillColor(sf::Color::White);
        const float titleX = centre.x - title.getLocalBounds().width / 2.0f;
        // The title is centred under the chart, 32 px below the ring's outer edge.
        drawShadowedText(target, title, {titleX, height / 2.0f + chart.outerRadius + 32.0f}, {1.0f, 3.0f});
    }
}

void drawUnavailable(sf::RenderTarget& target, float width, float height)
{
    sf::Text text("Statistics unavailable", getFont("exo2"), 40);
    text.setFillColor(sf::Color::White);
    const sf::FloatRect bounds = text.getLocalBounds();
    // Subtracting bounds.left removes the glyphs' leading offset, so the visible text is centred
    // rather than its box.
    drawShadowedText(target, text, {(width - bounds.width) / 2.0f - bounds.left, height / 2.0f - 30.0f}, {1.0f, 3.0f});
}

sf::FloatRect mainMenuButtonArea(float width, float height)
{
    const LayoutScale scale = layoutScale();
    const MainMenuLayout layout = mainMenuLayout(width, height, scale.sx, scale.sy);
    // The button takes the main menu's Quit button row and the menu's button size, at the left
    // margin.
    return {static_cast<float>(layout.margin), layout.quitButton.top, static_cast<float>(layout.buttonWidth),
            static_cast<float>(layout.buttonHeight)};
}

} // namespace

void updateStatsScreen()
{
    frameState().caption = "Stats";
    Settings& settings = Settings::instance();
    // drawStatsScreen draws the button at this same rectangle, so what is drawn is what is
    // clicked.
    if (buttonClicked(
            mainMenuButtonArea(settings.get("window.width").asFloat(), settings.get("window.height").asFloat())))
        connection().clientState.store(ClientState::MainMenu);
}

void drawStatsScreen()
{
    Settings& settings = Settings::instance();
    const float width = settings.get("window.width").asFloat();
    const float height = settings.get("window.height").asFloat();

    if (sf::RenderTarget* target = widgetTarget()) {
        switch (globalStatisticsState()) {
        case GlobalStatisticsState::Loading: drawSpinner(*target, {width / 2.0f, height / 2.0f}); break;
        case GlobalStatisticsState::Unavailable: drawUnavailable(*target, width, height); break;
        case GlobalStatisticsState::Loaded: drawCharts(*target, width, height); break;
        }
    }

    // The button is drawn in every statistics state, even when widgetTarget gives no target.
    drawButton("Main Menu", mainMenuButtonArea(width, height));
}

} // namespace rz
