/*
 * Runs the main menu each frame: updateMainMenu reads the buttons and lobby clicks and keeps the
 * lobby-list request timer on its two-second cycle, and drawMainMenu draws the buttons, the lobby
 * list (with the queue band while queued) and the statistics card. Both rebuild the layout through
 * currentLayout, so hit areas and drawn areas come from the same rectangles. The lobby list is
 * only read through LobbyListAccess, which holds the list's lock flag while rows are tested or
 * drawn. The shared row text and avatar badge from frameDrawables are restyled on each use, and
 * the queue flag is read with an atomic load each time it is needed.
 */
#include "app/crash_notice.hpp"
#include "app/background_layer.hpp"
#include "app/frame_drawables.hpp"
#include "app/frame_state.hpp"
#include "app/main_menu_layout.hpp"
#include "app/mouse_state.hpp"
#include "app/queue_time.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/status_overlay.hpp"
#include "app/widgets.hpp"
#include "net/connection_state.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "online/statistics.hpp"
#include "online/user.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <string>

namespace rz {

namespace {

// The same two-second period in two units: the timer is started in seconds, but remaining() is
// compared against the millisecond form.
constexpr double LobbyListPeriodSeconds = 2.0;
constexpr std::int32_t ListPeriodMilliseconds = 2000;
// Row and band colours: red marks a closed lobby, grey dims open lobbies while the player is
// queued, and green is the queue band's tint.
const sf::Color QueuedGrey(64, 64, 64);
const sf::Color ClosedRed(200, 0, 0);
const sf::Color QueueBandGreen(0, 220, 120);

// One statistics card line: the label drawn on the left and the statistics key whose value is
// right-aligned on the same line.
struct CardRow {
    const char* label; // empty: a spacer row
    const char* key;
};
// Drawn in this order; every entry, spacer or not, moves down 24 sy, so the 17 entries span 408 sy
// starting 100 sy below the card's top.
const CardRow cardRows[] = {
    {"Total Games Played", "total-games"},
    {"Total Games Won", "total-wins"},
    {"Overall Win Rate", "overall-winrate"},
    {"", ""},
    {"Games Played as a Gearlet", "gearlet_games"},
    {"Games Won as a Gearlet", "gearlet_wins"},
    {"Gearlet Win Rate", "gearlet-winrate"},
    {"", ""},
    {"Games Played as the Fireball", "fireball_games"},
    {"Games Won as the Fireball", "fireball_wins"},
    {"Fireball Win Rate", "fireball-winrate"},
    {"", ""},
    {"Kills", "kills"},
    {"Deaths", "deaths"},
    {"", ""},
    {"Gems Collected", "gems_collected"},
    {"Powerups Collected", "powerups_collected"},
};

// Runs on each update: an expired timer sends one request and restarts, so the list is asked for
// about every two seconds while this menu is shown.
void refreshLobbyList()
{
    Countdown& timer = lobbyState().listRequestTimer;
    if (timer.expired()) {
        sendLobbyListRequest();
        timer.start(LobbyListPeriodSeconds);
    } else if (timer.remaining() > ListPeriodMilliseconds) {
        timer.forceExpire(); // the lobby screen left its longer period running: ask on the next frame
    }
}

// Only the panel's background; each caller draws drawGlassFrame over the same area once its
// contents are drawn.
void drawTexturedPanel(sf::RenderTarget& target, const sf::FloatRect& area)
{
    drawBackgroundPanel(target, area); // its glass frame comes after the rows, over them
}

void drawGlassFrame(const sf::FloatRect& area)
{
    // Built on first use and then shared by the list panel and the card.
    static NineSliceFrame frame(&getTexture("ui/menu_box_glass_default"), 7, 7);
    drawFrame(frame, area.left, area.top, area.width, area.height);
}

// A closed lobby stays red even while queued; only open lobbies switch between white and grey.
sf::Color rowColour(const LobbyListEntry& entry, bool queued)
{
    if (!entry.open)
        return ClosedRed;
    return queued ? QueuedGrey : sf::Color::White;
}

// Uses the scaled pointer, because the layout's rectangles are in scaled units rather than window
// pixels.
bool pointerOverRow(const MainMenuLayout& layout, std::size_t index)
{
    const MouseState& pointer = mouse();
    return lobbyRowArea(layout, index)
        .contains(static_cast<float>(pointer.scaledX), static_cast<float>(pointer.scaledY));
}

// A release over a row asks to join that lobby, unless the player waits in the queue.
void joinClickedLobby(const MainMenuLayout& layout, bool queued)
{
    // ButtonReleased lasts a single frame, because advanceMouse turns it into ButtonUp, so one
    // release sends at most one round of joins.
    if (queued || mouse().buttons[sf::Mouse::Left] != ButtonReleased)
        return;
    // The lookup and the send hold the list's lock flag, so the name sent is the row under the pointer.
    LobbyListAccess access(FrameLoopLockPollMilliseconds);
    const std::vector<LobbyListEntry>& list = access.list();
    // Row areas begin one row height apart and a rectangle includes its top edge but not its
    // bottom, so the pointer can be inside at most one row.
    for (std::size_t index = 0; index < list.size(); ++index)
        if (pointerOverRow(layout, index))
            sendJoinLobby(list[index].name);
}

// The shared row text is restyled here on every call (font, bold, 28 sy) since other code may have
// changed it. Each row gets an optional hover highlight, the name on the left and the player count
// on the right; separators follow in a second pass.
void drawLobbyRows(sf::RenderTarget& target, const MainMenuLayout& layout, bool queued)
{
    const sf::FloatRect& panel = layout.listPanel;
    sf::Text& text = frameDrawables().rowText;
    text.setFont(getFont("exo2"));
    text.setStyle(sf::Text::Bold);
    text.setCharacterSize(static_cast<unsigned>(28.0f * layout.sy));

    LobbyListAccess access(FrameLoopLockPollMilliseconds);
    const std::vector<LobbyListEntry>& list = access.list();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const LobbyListEntry& entry = list[index];
        const float y = lobbyRowTop(layout, index);
        if (!queued && pointerOverRow(layout, index)) {
            // A gradient from a translucent pink on the left edge to fully transparent on the
            // right, drawn under the text.
            sf::VertexArray highlight(sf::Quads, 4);
            highlight[0] = sf::Vertex({panel.left, y}, sf::Color(255, 180, 190, 112));
            highlight[1] = sf::Vertex({panel.left + panel.width, y}, sf::Color(255, 0, 80, 0));
            highlight[2] = sf::Vertex({panel.left + panel.width, y + layout.rowHeight}, sf::Color(255, 0, 40, 0));
            highlight[3] = sf::Vertex({panel.left, y + layout.rowHeight}, sf::Color(255, 0, 40, 96));
            target.draw(highlight);
        }
        text.setFillColor(rowColour(entry, queued));
        const float textX = panel.left + 16.0f * layout.sx;
        text.setString(entry.name);
        drawShadowedText(target, text, {textX, y + 6.0f * layout.sy}, {0.0f, 2.0f * layout.sy});

        text.setString(std::to_string(entry.players) + " / 5");
        const sf::FloatRect bounds = text.getLocalBounds();
        // Subtracting bounds.left plus bounds.width puts the text's visible right edge 16 sx
        // inside the panel: with the panel at left 700, width 1000, sx 1 and bounds left 1, width
        // 59, countX is 700 + 1000 - 16 - 60 = 1624.
        const float countX = panel.left + panel.width - 16.0f * layout.sx - (bounds.left + bounds.width);
        drawShadowedText(target, text, {countX, y + 6.0f * layout.sy}, {0.0f, 2.0f * layout.sy});
    }
    // Separators go under each row (index + 1), so the last row has one and nothing is drawn above
    // the first; they fade to alpha 64 while queued, like the rows.
    const std::uint8_t separatorAlpha = queued ? 64 : 255;
    for (std::size_t index = 0; index < list.size(); ++index)
        drawImage("ui/separator", panel.left, lobbyRowTop(layout, index + 1), panel.width, -1, separatorAlpha);
}

// Draws a 64 sy band centred vertically on the list panel, with "IN  QUEUE" centred in it, the
// time waited to its right, and a separator along each edge.
void drawQueueBand(sf::RenderTarget& target, const MainMenuLayout& layout)
{
    const sf::FloatRect& panel = layout.listPanel;
    const float bandHeight = 64.0f * layout.sy;
    const float top = panel.top + (panel.height - bandHeight) / 2.0f;
    sf::VertexArray band(sf::TriangleStrip, 8);
    // Four columns at 0, 20, 80 and 100 percent of the width, each giving a top and bottom vertex
    // to the strip, so the band fades in from alpha 0 to 180 and back out.
    const float xs[] = {panel.left, panel.left + 0.2f * panel.width, panel.left + 0.8f * panel.width,
                        panel.left + panel.width};
    const sf::Uint8 alphas[] = {0, 180, 180, 0};
    for (int column = 0; column < 4; ++column) {
        sf::Color colour = QueueBandGreen;
        colour.a = alphas[column];
        band[2 * column] = sf::Vertex({xs[column], top}, colour);
        band[2 * column + 1] = sf::Vertex({xs[column], top + bandHeight}, colour);
    }
    target.draw(band);

    const unsigned size = static_cast<unsigned>(38.0f * layout.sy);
    sf::Text text("IN  QUEUE", getFont("acens"), size);
    const sf::FloatRect bounds = text.getLocalBounds();
    // Subtracting bounds.left centres the glyphs themselves rather than the text's origin.
    const float x = panel.left + (panel.width - bounds.width) / 2.0f - bounds.left;
    // Placed from the character size rather than the glyph height, then truncated to a whole
    // pixel: with top 500, bandHeight 64, size 38 and bounds.top 8, y is 500 + (64 - 38 - 8) / 2 =
    // 509.
    const float y =
        static_cast<float>(static_cast<int>(top + (bandHeight - static_cast<float>(size) - bounds.top) / 2.0f));
    drawShadowedText(target, text, {x, y}, {0.0f, 2.0f * layout.sy});

    // The time in the queue, smaller, to the right of the caption.
    const std::int64_t waited = static_cast<std::int64_t>(lobbyState().queueClock.elapsedSeconds());
    sf::Text clock(queueTimeText(waited), getFont("acens"), static_cast<unsigned>(26.0f * layout.sy));
    const sf::FloatRect clockBounds = clock.getLocalBounds();
    const float clockY =
        static_cast<float>(static_cast<int>(top + (bandHeight - clockBounds.height) / 2.0f - clockBounds.top));
    drawShadowedText(target, clock, {x + bounds.left + bounds.width + 40.0f * layout.sx - clockBounds.left, clockY},
                     {0.0f, 2.0f * layout.sy});

    // One unit above each edge, so the lines sit on the band's top and bottom borders.
    drawImage("ui/separator", panel.left, top - 1.0f, panel.width, -1, 255);
    drawImage("ui/separator", panel.left, top + bandHeight - 1.0f, panel.width, -1, 255);
}

// Draws the card's background, an accent-to-black header 50 sy high with the user's name, a white
// bar under it, the avatar badge, the statistics rows, and finally the glass frame over
// everything.
void drawStatisticsCard(sf::RenderTarget& target, const MainMenuLayout& layout)
{
    const sf::FloatRect& card = layout.cardPanel;
    const float sx = layout.sx;
    const float sy = layout.sy;
    drawTexturedPanel(target, card);

    sf::VertexArray header(sf::Quads, 4);
    const sf::Color accent = frameState().accent.colour();
    header[0] = sf::Vertex({card.left, card.top}, accent);
    header[1] = sf::Vertex({card.left + card.width, card.top}, sf::Color::Black);
    header[2] = sf::Vertex({card.left + card.width, card.top + 50.0f * sy}, sf::Color::Black);
    header[3] = sf::Vertex({card.left, card.top + 50.0f * sy}, accent);
    target.draw(header);

    // "Arial" and the top bar's "arial" are one font; the asset tree carries the file under both names.
    sf::Text title(localUser().displayName + " - Stats", getFont("Arial"), static_cast<unsigned>(24.0f * sy));
    title.setStyle(sf::Text::Bold | sf::Text::Italic);
    drawShadowedText(target, title, {card.left + 100.0f * sx - 4.0f, card.top + 14.0f * sy}, {0.0f, 2.0f * sy});

    sf::RectangleShape bar(sf::Vector2f(card.width, 2.0f));
    bar.setPosition(card.left, card.top + 50.0f * sy);
    bar.setFillColor(sf::Color::White);
    target.draw(bar);

    // The badge is drawn twice: first with a black fill and a 2-unit white outline drawn outward,
    // giving a black disc with a white ring, then with a white fill so the texture shows unchanged
    // and a 1-unit black outline drawn inward. The shared badge keeps this second style after the
    // call.
    sf::CircleShape& badge = frameDrawables().avatarBadge;
    badge.setPosition(card.left + 50.0f * sx, card.top + 50.0f * sy);
    badge.setFillColor(sf::Color::Black);
    badge.setOutlineColor(sf::Color::White);
    badge.setOutlineThickness(2.0f);
    target.draw(badge);
    badge.setFillColor(sf::Color::White);
    badge.setOutlineColor(sf::Color::Black);
    badge.setOutlineThickness(-1.0f);
    target.draw(badge);

    StatisticsRecord statistics = playerStatistics();
    sf::Text row(std::string(), getFont("exo2"), static_cast<unsigned>(21.0f * sy));
    row.setFillColor(sf::Color::White);
    float y = card.top + 100.0f * sy;
    const float labelX = card.left + 36.0f * sx;
    const float valueRight = card.left + card.width - 36.0f * sx;
    // Spacer rows draw nothing but still advance y, which opens the gaps between the groups.
    for (const CardRow& entry : cardRows) {
        if (entry.label[0] != '\0') {
            row.setString(entry.label);
            drawShadowedText(target, row, {labelX, y}, {0.0f, 2.0f});
            row.setString(statistics[entry.key].asText());
            const sf::FloatRect bounds = row.getLocalBounds();
            // Right-aligned 36 sx inside the card's right edge; these rows use a fixed 2-unit
            // shadow offset rather than a scaled one.
            drawShadowedText(target, row, {valueRight - (bounds.left + bounds.width), y}, {0.0f, 2.0f});
        }
        y += 24.0f * sy;
    }
    drawGlassFrame(card);
}

// The design size comes from the "window.width" and "window.height" settings and the ratios from
// layoutScale, so the menu is computed in the same units as the scaled pointer.
MainMenuLayout currentLayout()
{
    Settings& settings = Settings::instance();
    const LayoutScale scale = layoutScale();
    return mainMenuLayout(settings.get("window.width").asFloat(), settings.get("window.height").asFloat(), scale.sx,
                          scale.sy);
}

} // namespace

// Handles the frame's clicks: Quit closes the window when there is one, Stats requests the global
// statistics and switches the client state, Play joins the casual queue, then the settings button,
// a lobby click and the crash notice are updated.
void updateMainMenu()
{
    frameState().caption = "Main Menu";
    refreshLobbyList();

    const MainMenuLayout layout = currentLayout();
    if (buttonClicked(layout.quitButton)) {
        if (sf::RenderWindow* window = Settings::instance().window())
            window->close();
    }
    if (buttonClicked(layout.statsButton)) {
        requestGlobalStatistics(); // the screen shows a spinner until the answer lands
        connection().clientState.store(ClientState::Statistics);
    }
    if (buttonClicked(layout.playButton))
        sendQueueJoin(wire::QueueCasual);
    updateSettingsButton();
    // The queue flag is read at this moment, so a click on a row while queued does nothing.
    joinClickedLobby(layout, lobbyState().inQueue.load());
    advanceCrashNotice();
}

void drawMainMenu()
{
    const MainMenuLayout layout = currentLayout();
    drawButton("Quit", layout.quitButton);
    drawButton("Stats", layout.statsButton);
    drawButton("Play", layout.playButton);
    drawSettingsButton();

    // Without a widget target only the buttons are drawn; the panels, rows and notices are skipped
    // for this frame.
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    const bool queued = lobbyState().inQueue.load();
    // Draw order matters: background first, then rows, then the queue band over the rows, then the
    // glass frame over all of them.
    drawTexturedPanel(*target, layout.listPanel);
    drawLobbyRows(*target, layout, queued);
    if (queued)
        drawQueueBand(*target, layout);
    drawGlassFrame(layout.listPanel);
    drawStatisticsCard(*target, layout);

    // Shown until the connection is identified; the crash notice is drawn last so it stays on top.
    if (!connection().identified.load())
        drawReconnectNotice();
    drawCrashNotice();
}

} // namespace rz
