#include "app/lobby_screen.hpp"

#include "app/actions.hpp"
#include "app/frame_state.hpp"
#include "app/mouse_state.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/widgets.hpp"
#include "match/match_guard.hpp"
#include "match/match_state.hpp"
#include "match/sound.hpp"
#include "app/lobby_panels.hpp"
#include "app/lobby_screen_logic.hpp"
#include "net/lobby_state.hpp"
#include "net/network.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <optional>

namespace rz {

namespace {

constexpr double RosterRefreshSeconds = 60.0;
constexpr std::int32_t CountdownHidden = 10;

// The second the countdown showed last; 10 whenever it is not shown. Frame loop only.
std::int32_t lastCountdownSecond = CountdownHidden;

void refreshRoster()
{
    Countdown& timer = lobbyState().listRequestTimer; // the main menu's timer, run here with a longer period
    if (timer.expired()) {
        sendRosterRequest();
        timer.start(RosterRefreshSeconds);
    }
}

// Answers whether the countdown runs.
bool drawCountdown(sf::RenderTarget& target, const LobbyLayout& layout)
{
    bool running;
    std::int32_t remaining;
    {
        std::lock_guard<std::mutex> lock(matchMutex());
        running = matchState().lobbyFlag;
        remaining = matchState().matchTimer.remaining();
    }
    if (!running) {
        lastCountdownSecond = CountdownHidden;
        return false;
    }
    const std::int32_t seconds = lobbyCountdownSeconds(remaining);
    if (seconds != lastCountdownSecond) {
        lastCountdownSecond = seconds;
        playSound(audioPath("sound/tick.wav"));
    }
    const sf::FloatRect& area = layout.countdown;
    sf::Text title("GAME STARTS IN", getFont("acens"), static_cast<unsigned>(38.0f * layout.sy));
    title.setPosition(area.left + (area.width - title.getLocalBounds().width) / 2.0f, area.top);
    drawShadowedText(target, title, title.getPosition(), {0.0f, 3.0f * layout.sy});
    sf::Text number(std::to_string(seconds), getFont("acens"), static_cast<unsigned>(96.0f * layout.sy));
    number.setFillColor(sf::Color(255, 200, 0));
    const float numberLeft = area.left + (area.width - number.getLocalBounds().width) / 2.0f;
    drawShadowedText(target, number, {numberLeft, area.top + 56.0f * layout.sy}, {0.0f, 4.0f * layout.sy});
    return true;
}

// A left release inside the chat box gives it focus, anywhere else takes focus away; the keys that type into it
// stay with the frame loop's handlers.
void updateChatFocus(const LobbyLayout& layout)
{
    const MouseState& pointer = mouse();
    if (pointer.buttons[sf::Mouse::Left] != ButtonReleased)
        return;
    frameState().chatActive =
        insideRect(layout.chat, static_cast<float>(pointer.scaledX), static_cast<float>(pointer.scaledY));
}

void drawButtons(const LobbyLayout& layout)
{
    const sf::FloatRect& leave = layout.leaveButton;
    if (button("Leave", leave.left, leave.top, leave.width, leave.height) == ButtonClicked)
        sendLeaveLobby();

    // The Ready button shows the local player's state, not the pointer: lit while ready.
    const std::optional<bool> ready = localPlayerReady();
    const sf::FloatRect& area = layout.readyButton;
    const ButtonLook look = ready && *ready ? ButtonLookLit : ButtonLookDim;
    if (button("Ready", area.left, area.top, area.width, area.height, look) == ButtonClicked && ready)
        sendReady(!*ready);
}

} // namespace

void drawLobbyScreen()
{
    frameState().caption = "Lobby  [" + lobbyState().activeLobbyId.get() + "]";
    refreshRoster();
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    const LobbyLayout layout = lobbyLayout(layoutScale().sx, layoutScale().sy);

    drawHeading(*target, layout, "Players", layout.cardColumn.left, layout.cardColumn.top);
    drawPlayerCards(*target, layout);
    drawHeading(*target, layout, "Map", layout.map.left, layout.map.top);
    drawLobbyMap(*target, layout);
    drawHeading(*target, layout, "Game Rules", layout.rules.left, layout.rules.top);
    drawGameRules(*target, layout);
    drawLobbyChat(*target, layout);
    const bool countdown = drawCountdown(*target, layout);
    updateChatFocus(layout);
    drawButtons(layout);
    if (!countdown)
        drawSettingsButton(); // not once the match is about to start
}

} // namespace rz
