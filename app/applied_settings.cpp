/*
 * Turns the saved player settings into the audio mix, steering keys, dead zone and frame limit. It
 * uses two file-level values that the frame loop updates: whether the window has focus, and the
 * safety frame cap. Each update path (a settings change, a focus change or a new cap) re-applies
 * the whole set through applyPlayerSettings.
 */
#include "app/applied_settings.hpp"

#include "app/settings.hpp"
#include "app/window_mode.hpp"
#include "net/input_direction.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>

namespace rz {

namespace {
// A new window is taken to have focus: the window manager says otherwise at once if it has not.
bool focusedNow = true;
unsigned safetyCapNow = 0;
}

AudioMix audioMixFor(const PlayerSettings& settings, bool focused)
{
    AudioMix mix;
    mix.master = static_cast<float>(settings.masterVolume);
    mix.music = static_cast<float>(settings.musicVolume);
    mix.effects = static_cast<float>(settings.effectsVolume);
    mix.alerts = static_cast<float>(settings.alertsVolume);
    mix.silenced = settings.muteInBackground && !focused;
    return mix;
}

unsigned frameLimitFor(const PlayerSettings& settings, bool focused, unsigned safetyCap)
{
    // A player limit of 0 falls back to the safety cap, which stays 0 until one is engaged.
    const int limit = settings.frameLimit != 0 ? settings.frameLimit : static_cast<int>(safetyCap);
    const int background = settings.backgroundFrameLimit;
    if (focused || background == 0)
        return static_cast<unsigned>(limit);
    // For example, a limit of 144 with a background limit of 30 gives 30 without focus; with no
    // limit and no cap, the background value is used alone.
    return static_cast<unsigned>(limit == 0 ? background : std::min(limit, background));
}

void applyPlayerSettings(const PlayerSettings& settings, sf::Window* window)
{
    setAudioMix(audioMixFor(settings, focusedNow));
    setMovementKeys(settings.movementKeys);
    setStickDeadZone(settings.deadZone);
    if (window)
        window->setFramerateLimit(frameLimitFor(settings, focusedNow, safetyCapNow));
}

void changePlayerSettings(const PlayerSettings& next)
{
    PlayerSettingsFile& file = playerSettingsFile();
    // This is compared before change(), while the stored settings still hold the old mode.
    const bool modeChanged = next.displayMode != file.settings().displayMode;
    file.change(next);
    applyPlayerSettings(next, Settings::instance().window());
    if (modeChanged)
        requestWindowReopen();
}

void onWindowFocusChanged(bool focused, sf::Window* window)
{
    focusedNow = focused;
    applyPlayerSettings(playerSettingsFile().settings(), window);
}

void engageSafetyFrameCap(unsigned rate, sf::Window* window)
{
    safetyCapNow = rate;
    applyPlayerSettings(playerSettingsFile().settings(), window);
}

bool windowFocused()
{
    return focusedNow;
}

} // namespace rz
