/*
 * Decides when to call the player back. Each frame, updateAttention feeds the queue placement
 * count, the countdown flag and the match flag into one AttentionWatch, and any new event raises
 * one alert through requestAttention. The hint set there is remembered, so onAttentionFocusGained
 * clears it only when it was set.
 */
#include "app/attention.hpp"

#include "app/applied_settings.hpp"
#include "app/player_settings.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/urgency_hint.hpp"
#include "match/match_group.hpp"
#include "match/sound.hpp"
#include "net/lobby_state.hpp"
#include "resources/log.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

namespace rz {

namespace {

AttentionWatch watch;
bool hintSet = false;
std::uint32_t raised = 0;

bool countdownRunning()
{
    const MatchAccess access;
    return access.state().lobbyFlag;
}

} // namespace

bool AttentionWatch::advance(std::uint32_t placements, bool countdown, bool running)
{
    const bool wasPrimed = primed;
    const bool placed = placements != queuePlacements;
    const bool countdownStarted = countdown && !countdownRunning;
    const bool matchStarted = running && !matchRunning;
    queuePlacements = placements;
    countdownRunning = countdown;
    matchRunning = running;
    primed = true;
    // The first call only records, so values already present at start-up raise nothing. After
    // that, any change in placements counts, and so does a flag going from false to true.
    return wasPrimed && (placed || countdownStarted || matchStarted);
}

void updateAttention()
{
    if (watch.advance(lobbyState().queuePlacements.load(), countdownRunning(), matchRunning()))
        requestAttention();
}

void requestAttention()
{
    if (windowFocused() || !playerSettingsFile().settings().alertsEnabled)
        return;
    if (sf::RenderWindow* window = Settings::instance().window()) {
        setUrgencyHint(window->getSystemHandle(), true);
        hintSet = true;
    }
    playAlertSound(audioPath("sound/alert.wav"));
    // The alert is counted and the chime plays even when no window could carry the hint.
    ++raised;
    logLine("Alert: the window asks for attention");
}

void onAttentionFocusGained()
{
    if (!hintSet)
        return;
    if (sf::RenderWindow* window = Settings::instance().window())
        setUrgencyHint(window->getSystemHandle(), false);
    hintSet = false;
}

std::uint32_t alertsRaised()
{
    return raised;
}

} // namespace rz
