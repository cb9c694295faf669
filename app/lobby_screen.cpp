#include "app/lobby_screen.hpp"

#include "app/actions.hpp"
#include "app/frame_state.hpp"
#include "app/mouse_state.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/widgets.hpp"
#include "match/match_group.hpp"
#include "match/sound.hpp"
#include "app/lobby_chat.hpp"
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

void refreshRoster()
{
    Countdown& timer = lobbyState().listRequestTimer; // the main menu's timer, run here with a longer period
    if (timer.expired()) {
        sendRosterRequest();
        timer.start(RosterRefreshSeconds);
    }
}

// The second the countdown shows this frame, with a tick whenever it changes; answers whether it runs.
bool advanceCountdown()
{
    bool running;
    std::int32_t remaining;
    {
        const MatchAccess access;
        running = access.state().lobbyFlag;
        remaining = access.state().matchTimer.remaining();
    }
    std::int32_t& shown = frameState().lobbyCountdownSecond;
    if (!running) {
        shown = LobbyCountdownHidden;
        return false;
    }
    const std::int32_t seconds = lobbyCountdownSeconds(remaining);
    if (seconds != shown) {
        shown = seconds;
        playSound(audioPath("sound/tick.wav"));
    }
    return true;
}

bool countdownShown()
{
    return frameState().lobbyCountdownSecond != LobbyCountdownHidden;
}

void drawCountdown(sf::RenderTarget& target, const LobbyLayout& layout)
{
    if (!countdownShown())
        return;
    const std::int32_t seconds = frameState().lobbyCountdownSecond;
    const sf::FloatRect& area = layout.countdown;
    sf::Text title("GAME STARTS IN", getFont("acens"), static_cast<unsigned>(38.0f * layout.sy));
    title.setPosition(area.left + (area.width - title.getLocalBounds().width) / 2.0f, area.top);
    drawShadowedText(target, title, title.getPosition(), {0.0f, 3.0f * layout.sy});
    sf::Text number(std::to_string(seconds), getFont("acens"), static_cast<unsigned>(96.0f * layout.sy));
    number.setFillColor(sf::Color(255, 200, 0));
    const float numberLeft = area.left + (area.width - number.getLocalBounds().width) / 2.0f;
    drawShadowedText(target, number, {numberLeft, area.top + 56.0f * layout.sy}, {0.0f, 4.0f * layout.sy});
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

void pressButtons(const LobbyLayout& layout)
{
    if (buttonClicked(layout.leaveButton))
        sendLeaveLobby();
    const std::optional<bool> ready = localPlayerReady();
    if (buttonClicked(layout.readyButton) && ready)
        sendReady(!*ready);
}

void drawButtons(const LobbyLayout& layout)
{
    drawButton("Leave", layout.leaveButton);
    // The Ready button shows the local player's state, not the pointer: lit while ready.
    const std::optional<bool> ready = localPlayerReady();
    drawButton("Ready", layout.readyButton, ready && *ready ? ButtonLookLit : ButtonLookDim);
}

LobbyLayout currentLayout()
{
    return lobbyLayout(layoutScale().sx, layoutScale().sy);
}

} // namespace

void updateLobbyScreen()
{
    frameState().caption = "Lobby  [" + lobbyState().activeLobbyId.get() + "]";
    refreshRoster();
    const LobbyLayout layout = currentLayout();
    const bool countdown = advanceCountdown();
    updatePlayerCards(layout); // first: a mute made this frame already hides its lines below
    updateLobbyChat(layout);
    updateGameRules(layout);
    updateChatFocus(layout);
    pressButtons(layout);
    if (!countdown)
        updateSettingsButton(); // not once the match is about to start
}

void drawLobbyScreen()
{
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    const LobbyLayout layout = currentLayout();

    drawHeading(*target, layout, "Players", layout.cardColumn.left, layout.cardColumn.top);
    drawPlayerCards(*target, layout);
    drawHeading(*target, layout, "Map", layout.map.left, layout.map.top);
    drawLobbyMap(*target, layout);
    drawHeading(*target, layout, "Game Rules", layout.rules.left, layout.rules.top);
    drawGameRules(*target, layout);
    drawLobbyChat(*target, layout);
    drawCountdown(*target, layout);
    drawButtons(layout);
    if (!countdownShown())
        drawSettingsButton();
}

} // namespace rz
