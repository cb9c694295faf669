#pragma once
// What the player's settings do to the running client: the audio mix, the steering keys, the stick's dead zone
// and the frame loop's pace. Focus matters to two of them (silence and the background frame limit), so the
// frame loop reports it here. Frame loop only.
#include "app/player_settings.hpp"
#include "match/sound.hpp"

namespace sf {
class Window;
}

namespace rz {

// The mix for these settings; silenced while in the background when the player asks for that.
AudioMix audioMixFor(const PlayerSettings& settings, bool focused);
// Frames a second the loop may run at, 0 for no limit besides vertical sync: the background limit applies
// without focus, and the lower of the two when both are set. safetyCap (0: none) stands in for an unset
// frame limit once the loop has shown that vertical sync does not pace it.
unsigned frameLimitFor(const PlayerSettings& settings, bool focused, unsigned safetyCap = 0);

// Applies everything but the window mode; `window` may be null (no frame limit then).
void applyPlayerSettings(const PlayerSettings& settings, sf::Window* window);
// A change the player made: saved to settings.ini, applied at once, and the window re-created at the start of
// the next frame when its mode changed.
void changePlayerSettings(const PlayerSettings& next);

// The window gained or lost focus (a minimised window has none): the settings that follow focus apply again.
void onWindowFocusChanged(bool focused, sf::Window* window);
// Vertical sync was seen not to pace the loop: cap it at `rate` from now on (the player's own limit still wins).
void engageSafetyFrameCap(unsigned rate, sf::Window* window);
bool windowFocused();

} // namespace rz
