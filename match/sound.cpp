#include "match/sound.hpp"

#include "match/random_source.hpp"
#include "resources/asset_store.hpp"
#include "resources/log.hpp"

#include <AL/alc.h>
#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

#include <array>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace rz {

namespace {

struct SoundEntry {
    bool loaded = false;
    std::string path;
    float volume = 100.0f; // as last set for the path; the voice plays it through the mix
    sf::SoundBuffer buffer;
    sf::Sound voice;
    std::uint32_t starts = 0;
    bool alertChannel = false; // played by playAlertSound: its own gain, never silenced
};

// Entries of a silent client keep their bookkeeping but own no audio objects: creating one would make the audio
// library try (and fail, and complain) to open a device on every call.
struct SilentEntry {
    bool loaded = false;
    float volume = 100.0f;
    std::uint32_t starts = 0;
};

struct SoundCache {
    std::mutex guard;
    std::map<std::string, std::unique_ptr<SoundEntry>> entries;
    std::map<std::string, SilentEntry> silentEntries;
};

struct MusicPlayer {
    std::mutex guard;
    std::unique_ptr<sf::Music> music; // made on first use, only when there is a device
    std::string path;
    float volume = 0.0f; // as given to playMusic; the track plays it through the mix
    bool silentPlaying = false;
};

// The mix is read under either player's lock and written under both (cache first, then music), so that a
// voice never starts at a volume from before a change that has already been applied.
AudioMix currentMix;

SoundCache& soundCache()
{
    static SoundCache cache;
    return cache;
}

MusicPlayer& musicPlayer()
{
    static MusicPlayer player;
    return player;
}

// Asks the audio library once whether a playback device opens at all.
bool probeAudioDevice()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    alcCloseDevice(device);
    return true;
}

bool fileDecodes(const std::string& path)
{
    sf::InputSoundFile file;
    return file.openFromFile(path);
}

float entryGain(const SoundEntry& entry)
{
    return entry.alertChannel ? alertGain(currentMix) : mixGain(currentMix, currentMix.effects);
}

void startSound(const std::string& path, const float* volume, bool alertChannel = false)
{
    SoundCache& cache = soundCache();
    std::lock_guard<std::mutex> lock(cache.guard);
    if (!audioDeviceAvailable()) {
        auto found = cache.silentEntries.find(path);
        if (found == cache.silentEntries.end()) {
            SilentEntry& entry = cache.silentEntries[path];
            entry.loaded = fileDecodes(path);
            if (!entry.loaded) {
                logLine("Failed to load sound: '" + path + "'");
                return;
            }
            found = cache.silentEntries.find(path);
        }
        SilentEntry& entry = found->second;
        if (volume)
            entry.volume = *volume;
        if (entry.loaded)
            entry.starts += 1;
        else
            logLine("No sound buffered!");
        return;
    }

    auto found = cache.entries.find(path);
    if (found == cache.entries.end()) {
        auto entry = std::make_unique<SoundEntry>();
        entry->path = path;
        entry->loaded = entry->buffer.loadFromFile(path);
        if (entry->loaded)
            entry->voice.setBuffer(entry->buffer);
        const bool loaded = entry->loaded;
        found = cache.entries.emplace(path, std::move(entry)).first;
        if (!loaded) {
            logLine("Failed to load sound: '" + path + "'");
            return;
        }
    }
    SoundEntry& entry = *found->second;
    if (volume)
        entry.volume = *volume;
    entry.alertChannel = alertChannel;
    entry.voice.setVolume(entry.volume * entryGain(entry));
    if (entry.loaded) {
        entry.voice.play(); // one voice per path: a sound still playing starts over
        entry.starts += 1;
    } else {
        logLine("No sound buffered!");
    }
}

} // namespace

bool audioDeviceAvailable()
{
    static const bool available = probeAudioDevice();
    return available;
}

void playSound(const std::string& path)
{
    startSound(path, nullptr);
}

void playSoundAt(const std::string& path, float volume)
{
    startSound(path, &volume);
}

void playAlertSound(const std::string& path)
{
    const float full = 100.0f;
    startSound(path, &full, true);
}

void playMusic(const std::string& path, float volume)
{
    MusicPlayer& player = musicPlayer();
    std::lock_guard<std::mutex> lock(player.guard);
    if (!audioDeviceAvailable()) {
        if (path == player.path && player.silentPlaying)
            return;
        if (fileDecodes(path)) {
            player.path = path;
            player.silentPlaying = true;
            player.volume = volume;
        } else {
            player.path.clear();
            player.silentPlaying = false;
        }
        return;
    }
    if (!player.music)
        player.music = std::make_unique<sf::Music>();
    sf::Music& music = *player.music;
    const float mixed = volume * mixGain(currentMix, currentMix.music);
    if (path == player.path) {
        if (music.getStatus() != sf::SoundSource::Stopped)
            return;
        // The same track after a stop (a match that picks the previous match's track) plays again.
        player.volume = volume;
        music.setVolume(mixed);
        music.play();
        return;
    }
    if (!music.openFromFile(path)) {
        // Opening closes whatever was playing even when it fails, so nothing is remembered as playing.
        player.path.clear();
        return;
    }
    music.setLoop(true);
    player.volume = volume;
    music.setVolume(mixed);
    music.play();
    player.path = path;
}

void stopMusic()
{
    MusicPlayer& player = musicPlayer();
    std::lock_guard<std::mutex> lock(player.guard);
    player.silentPlaying = false;
    if (player.music)
        player.music->stop();
}

namespace {
float volumeFraction(float volume)
{
    return volume < 0.0f ? 0.0f : volume > 100.0f ? 1.0f : volume / 100.0f;
}
} // namespace

float mixGain(const AudioMix& mix, float channel)
{
    if (mix.silenced)
        return 0.0f;
    return volumeFraction(mix.master) * volumeFraction(channel);
}

float alertGain(const AudioMix& mix)
{
    return volumeFraction(mix.master) * volumeFraction(mix.alerts);
}

void setAudioMix(const AudioMix& mix)
{
    SoundCache& cache = soundCache();
    MusicPlayer& player = musicPlayer();
    std::lock_guard<std::mutex> cacheLock(cache.guard);
    std::lock_guard<std::mutex> musicLock(player.guard);
    currentMix = mix;
    for (auto& [path, entry] : cache.entries)
        entry->voice.setVolume(entry->volume * entryGain(*entry));
    if (player.music)
        player.music->setVolume(player.volume * mixGain(mix, mix.music));
}

AudioMix audioMix()
{
    std::lock_guard<std::mutex> lock(soundCache().guard);
    return currentMix;
}

std::string audioPath(const std::string& relative)
{
    return audioDirectory() + relative;
}

std::string pickMatchTrack()
{
    static const std::array<const char*, 5> tracks = {"black_diamond", "gears_of_progress", "one_minute",
                                                      "swordfight_iii", "ultra_ambience"};
    reseedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    return std::string("music/") + tracks[static_cast<std::size_t>(randomBelow(5))] + ".ogg";
}

std::uint32_t soundStartCount(const std::string& path)
{
    SoundCache& cache = soundCache();
    std::lock_guard<std::mutex> lock(cache.guard);
    const auto found = cache.entries.find(path);
    if (found != cache.entries.end())
        return found->second->starts;
    const auto silent = cache.silentEntries.find(path);
    return silent != cache.silentEntries.end() ? silent->second.starts : 0;
}

MusicStatus musicStatus()
{
    MusicPlayer& player = musicPlayer();
    std::lock_guard<std::mutex> lock(player.guard);
    MusicStatus status;
    status.path = player.path;
    status.volume = player.volume;
    status.mixedVolume = player.volume * mixGain(currentMix, currentMix.music);
    if (player.music) {
        status.playing = player.music->getStatus() == sf::SoundSource::Playing;
        status.mixedVolume = player.music->getVolume();
        status.offsetMilliseconds = player.music->getPlayingOffset().asMilliseconds();
    } else {
        status.playing = player.silentPlaying;
    }
    return status;
}

} // namespace rz
