#pragma once
// Sound effects and music. Effects are loaded on first use and kept for the run, one voice per file, so a sound
// that is still playing restarts instead of layering. Music is streamed, one looping track at a time.
// Both the packet thread (match messages) and the frame loop (ticks) play sounds: every call is serialised.
// Without an audio device the client stays silent: nothing is opened, no error is repeated.
#include <cstdint>
#include <string>

namespace rz {

// Plays at the entry's current volume (a new voice starts at 100).
void playSound(const std::string& path);
// Sets the entry's volume (0 to 100), then plays.
void playSoundAt(const std::string& path, float volume);
// Plays on the alert channel: at master/100 x alerts/100, and heard even while the mix is silenced, since it is
// meant for a player whose window is in the background.
void playAlertSound(const std::string& path);

// Starts a looping track. The track already playing from the same path goes on undisturbed; the same path after a
// stop starts again. A file that fails to open leaves no music and no remembered path.
void playMusic(const std::string& path, float volume);
void stopMusic();

// The player's mix over every voice and the music: each plays at the volume it was given x master/100 x its
// channel/100 (effects or music), and not at all while silenced (the window in the background, when the player
// asks for that). A change reaches the voices and the track already playing at once.
struct AudioMix {
    float master = 100.0f;
    float music = 100.0f;
    float effects = 100.0f;
    bool silenced = false;
    float alerts = 80.0f; // the alert chime's channel, which `silenced` leaves alone
};
void setAudioMix(const AudioMix& mix);
AudioMix audioMix();
// The gain a channel volume of 0..100 gets from the mix, 0 to 1.
float mixGain(const AudioMix& mix, float channel);
// The alert channel's gain: master x alerts, whether or not the mix is silenced.
float alertGain(const AudioMix& mix);

// "music/" + one of the five match tracks + ".ogg", after reseeding the random source from the wall clock.
std::string pickMatchTrack();
// The full path of a relative audio name ("sound/gemget.wav") under the asset store's audio directory.
std::string audioPath(const std::string& relative);

// What the player is doing, for tests and diagnostics.
bool audioDeviceAvailable();
std::uint32_t soundStartCount(const std::string& path); // voice starts since the entry was made
struct MusicStatus {
    std::string path; // remembered path; empty when none
    bool playing = false;
    float volume = 0.0f;      // as given to playMusic
    float mixedVolume = 0.0f; // what the player hears, after the mix
    std::int32_t offsetMilliseconds = 0;
};
MusicStatus musicStatus();

} // namespace rz
