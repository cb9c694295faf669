// The game rules panel and the "Available Powerups" popup that its "< List >" value opens.
#include "app/lobby_panels.hpp"
#include "app/lobby_screen.hpp"

#include "app/frame_state.hpp"
#include "app/mouse_state.hpp"
#include "app/settings.hpp"
#include "app/widgets.hpp"
#include "match/match_group.hpp"
#include "app/lobby_screen_logic.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <vector>

namespace rz {

namespace {

// The tooltip key that updateGameRules sets on hover and that the popup checks before drawing.
const char* const PowerupsTooltip = "available-powerups";

struct RuleRow {
    const char* label;
    std::string value;
    sf::Color colour;
};

// Copies the list while a MatchAccess object is held, so the caller works on its own vector.
std::vector<std::uint32_t> availablePowerups()
{
    const MatchAccess access;
    return access.state().availablePowerups;
}

} // namespace

void drawGameRules(sf::RenderTarget& target, const LobbyLayout& layout)
{
    std::uint32_t gameMode;
    std::uint32_t queueType;
    {
        const MatchAccess access;
        gameMode = access.state().gameMode;
        queueType = access.state().queueType;
    }
    // The third row's value is a fixed label, and its position is what updateGameRules hit-tests.
    const RuleRow rows[] = {
        {"Game Mode", gameModeLabel(gameMode), sf::Color(180, 40, 40)},
        {"Queue Type", queueTypeLabel(queueType), sf::Color(30, 90, 140)},
        {"Powerups", "< List >", sf::Color(100, 180, 0)},
    };
    drawPanel(target, layout.rules);
    const float s = layout.sy;
    const float rowHeight = 44.0f * s;
    // Rows start 10 units into the panel and step 44 per row at sy = 1.
    float y = layout.rules.top + 10.0f * s;
    for (const RuleRow& row : rows) {
        sf::Text label(row.label, getFont("exo2"), static_cast<unsigned>(26.0f * s));
        drawShadowedText(target, label, {layout.rules.left + 24.0f * layout.sx, y}, {2.0f, 2.0f});

        sf::Text value(row.value, getFont("exo2"), static_cast<unsigned>(26.0f * s));
        value.setStyle(sf::Text::Bold);
        value.setFillColor(row.colour);
        const float valueWidth = value.getLocalBounds().width;
        // Values are right-aligned 24 units (scaled by sx) from the panel's right edge.
        const float valueLeft = layout.rules.left + layout.rules.width - 24.0f * layout.sx - valueWidth;
        drawShadowedText(target, value, {valueLeft, y}, {2.0f, 2.0f});
        y += rowHeight;
        // Separators go only between rows, not after the last; the last row is found by comparing
        // its address with the third element.
        if (&row != &rows[2])
            drawImage("ui/separator", layout.rules.left + 12.0f * layout.sx, y - 4.0f * s,
                      layout.rules.width - 24.0f * layout.sx, -1, 96);
    }
}

void updateGameRules(const LobbyLayout& layout)
{
    // Where drawGameRules puts "< List >": the value of the third row, flush right.
    const float s = layout.sy;
    const float rowHeight = 44.0f * s;
    // This is the third row's top: at sy = 1 it is rules.top + 10 + 88.
    const float y = layout.rules.top + 10.0f * s + 2.0f * rowHeight;
    sf::Text value("< List >", getFont("exo2"), static_cast<unsigned>(26.0f * s));
    value.setStyle(sf::Text::Bold);
    // The text, font, size and style match drawGameRules, so the hit box has the drawn value's
    // width; the two must change together.
    const float valueWidth = value.getLocalBounds().width;
    const float valueLeft = layout.rules.left + layout.rules.width - 24.0f * layout.sx - valueWidth;
    const MouseState& pointer = mouse();
    // The hit box spans the value's width and the whole row height; hovering is only ever set
    // here, never cleared.
    if (insideRect({valueLeft, y, valueWidth, rowHeight}, static_cast<float>(pointer.scaledX),
                   static_cast<float>(pointer.scaledY))) {
        Tooltip& tooltip = frameState().tooltip;
        tooltip.key = PowerupsTooltip;
        tooltip.hovered = true;
    }
}

void drawAvailablePowerupsPanel(float opacity)
{
    // Nothing is drawn unless the current tooltip key is this popup's.
    if (frameState().tooltip.key != PowerupsTooltip)
        return;
    sf::RenderTarget* target = widgetTarget();
    if (!target || opacity <= 0.0f)
        return;
    // Opacity above 1 is capped so the alpha stays within 255.
    const std::uint8_t alpha = static_cast<std::uint8_t>(std::min(opacity, 1.0f) * 255.0f);
    const PowerupSections sections = splitPowerups(availablePowerups());
    const float iconGap = 40.0f;
    // Rounds up to rows of five: 0 icons give 0 rows, 5 give 1, and 6 give 2.
    auto rowsOf = [](std::size_t count) { return static_cast<float>((count + 4) / 5); };
    const float width = 5.0f * iconGap + 40.0f;
    // The height adds the 52-unit title area, two 24-unit captions, the icon rows and 6 below:
    // with 3 and 5 icons that is 52 + 48 + 2 × 40 + 6 = 186.
    const float height =
        52.0f + 2.0f * 24.0f + (rowsOf(sections.rorezidoOnly.size()) + rowsOf(sections.all.size())) * iconGap + 6.0f;

    // Under the rules panel, at its right end where "< List >" is, so that it stays put while it fades out.
    const LobbyLayout layout = lobbyLayout(layoutScale().sx, layoutScale().sy);
    // Right-aligned with the rules panel and 6 units below it, using a layout built from the
    // current scale because the caller passes none.
    const float left = layout.rules.left + layout.rules.width - width;
    const float top = layout.rules.top + layout.rules.height + 6.0f;

    sf::RectangleShape backdrop({width, height});
    backdrop.setPosition(left, top);
    backdrop.setFillColor(sf::Color(16, 16, 16, static_cast<std::uint8_t>(alpha * 0.9f)));
    backdrop.setOutlineThickness(1.0f);
    backdrop.setOutlineColor(sf::Color(255, 255, 255, alpha));
    target->draw(backdrop);

    sf::Text title("Available Powerups", getFont("acens"), 18);
    title.setFillColor(sf::Color(255, 255, 255, alpha));
    title.setPosition(left + (width - title.getLocalBounds().width) / 2.0f, top + 10.0f);
    target->draw(title);
    drawImage("ui/separator", left + 8.0f, top + 40.0f, width - 16.0f, -1, alpha);

    float y = top + 52.0f;
    // Each section moves y past its caption and its icon rows, so the second section starts below
    // the first.
    auto section = [&](const char* heading, const std::vector<std::uint32_t>& ids) {
        sf::Text caption(heading, getFont("acens"), 12);
        caption.setFillColor(sf::Color(200, 200, 200, alpha));
        caption.setPosition(left + (width - caption.getLocalBounds().width) / 2.0f, y);
        target->draw(caption);
        y += 24.0f;
        for (std::size_t index = 0; index < ids.size(); ++index) {
            // Icons wrap every five: index 7 sits in column 2 of row 1.
            const float x = left + 20.0f + static_cast<float>(index % 5) * iconGap;
            const float iconTop = y + static_cast<float>(index / 5) * iconGap;
            drawImage(powerupIconName(ids[index]), x, iconTop, 32.0f, 32.0f, alpha);
        }
        y += rowsOf(ids.size()) * iconGap;
    };
    section("- ROREZIDO ONLY -", sections.rorezidoOnly);
    section("- ALL -", sections.all);
}

} // namespace rz
