#pragma once
// The player's own settings, kept in "settings.ini" in the working directory: volumes, frame limits, window mode,
// movement keys and the stick's dead zone. Lines "key = value", read like "gfxcfg.ini"; a value out of range is
// clamped and one that does not read is the key's default. A rewrite keeps the file's comments and the keys this
// client does not know, so that other versions and the player's own notes survive.
//
// To add a setting: a field here, and a row in the key table of player_settings.cpp.
#include "net/input_direction.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace rz {

enum class DisplayMode { Borderless, Windowed };

struct PlayerSettings {
    int masterVolume = 100; // 0..100
    int musicVolume = 100;
    int effectsVolume = 100;
    bool muteInBackground = false;
    int frameLimit = 0;           // 0 (vertical sync alone) or 10..1000 frames a second
    int backgroundFrameLimit = 0; // 0 or 5..1000, while the window has no focus
    DisplayMode displayMode = DisplayMode::Borderless;
    sf::Vector2u windowSize{1280, 720};              // of the windowed mode; at least 800 x 600
    MovementKeys movementKeys = DefaultMovementKeys; // up, left, down, right
    float deadZone = DefaultStickDeadZone;           // 0.05..0.5
    bool alertsEnabled = true; // the task bar and a chime call the player back while the window is in the background
    int alertsVolume = 80;     // 0..100, scaled by the master volume only
    bool chatTimestamps = false;
    std::vector<std::int32_t> mutedAccounts; // account ids, each once, in the order they were muted

    bool operator==(const PlayerSettings& other) const;
    bool operator!=(const PlayerSettings& other) const { return !(*this == other); }
};

constexpr unsigned MinimumWindowWidth = 800;
constexpr unsigned MinimumWindowHeight = 600;

// Clamping rules the screen shares with the reader.
int clampFrameLimit(int framesPerSecond);           // 0, or 10..1000 (1..9 count as 10)
int clampBackgroundFrameLimit(int framesPerSecond); // 0, or 5..1000
sf::Vector2u clampWindowSize(sf::Vector2u size);
// At most this many muted accounts are kept: a hand-edited file cannot make the chat filter grow without bound.
constexpr std::size_t MaxMutedAccounts = 500;
// "12,34": ids that do not read, are negative or repeat are dropped.
std::vector<std::int32_t> readMutedAccounts(const std::string& text);

// The keys in file order, each with how it reads and writes its value.
struct PlayerSettingKey {
    const char* name;
    void (*read)(PlayerSettings& settings, const std::string& value); // value trimmed
    std::string (*write)(const PlayerSettings& settings);
};
const std::vector<PlayerSettingKey>& playerSettingKeys();

// The lines of a file's text, without their line ends (a file from another system may end them with CR LF).
std::vector<std::string> settingsLines(const std::string& text);
// The settings of a file's lines (later lines win); keys not present keep their defaults.
PlayerSettings readPlayerSettings(const std::vector<std::string>& lines);
// The file's text for `settings`: each line of a known key gets the current value, comments, blank lines and
// unknown keys stay as they were, and the known keys the file lacked follow at the end.
std::string renderPlayerSettings(const std::vector<std::string>& lines, const PlayerSettings& settings);

// The file and what was read from it. Frame loop only.
class PlayerSettingsFile {
public:
    explicit PlayerSettingsFile(std::string path);

    // Missing file: the defaults. A file that is not text is renamed path + ".bad", one console line says so, and
    // the defaults are used. Never fails.
    void load();
    const PlayerSettings& settings() const { return current; }
    // Takes the new settings and, when they differ, rewrites the file safely. False when writing failed (the
    // settings still apply for this run, and a console line says so).
    bool change(const PlayerSettings& next);

    const std::string& path() const { return filePath; }

private:
    std::string filePath;
    std::vector<std::string> lines; // as read, so that a rewrite keeps what it does not know
    PlayerSettings current;
};

// "settings.ini" in the working directory, loaded at start-up.
PlayerSettingsFile& playerSettingsFile();

} // namespace rz
