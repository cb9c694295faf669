/*
 * Reads and writes the player's settings file through a table of keys, each pairing a lenient
 * reader (with its own fallback for text that does not read) and a writer. load keeps the file's
 * lines so that renderPlayerSettings can rewrite known keys where they stand, keep comments and
 * unknown lines, and append absent keys in table order. change writes only when the settings
 * differ, and after a successful write it refreshes the kept lines from the text it wrote.
 */
#include "app/player_settings.hpp"

#include "app/safe_file.hpp"
#include "net/key_names.hpp"
#include "online/text.hpp"
#include "resources/log.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>

namespace rz {

namespace {

// Largest side accepted for the window size, both when parsing and in clampWindowSize.
constexpr unsigned MaximumWindowSide = 16384;

// A number, when the text starts like one ("75", "-3", ".5", "12 fps"); the lenient reader would give 0 for
// anything, and here what does not read must fall back to the default instead.
std::optional<double> numberIn(const std::string& text)
{
    // Accepts an optional sign, an optional '.', then requires a digit: "+.5" and "12 fps" pass,
    // while "-", "." and "x5" return nothing.
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    if (at < text.size() && text[at] == '.')
        ++at;
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    const double value = toFloatLenient(text);
    // A value that reads as infinite or NaN also falls back.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

int roundedClamp(double value, int low, int high)
{
    // Clamping before rounding keeps the cast to int in range; halves round away from zero, so
    // "49.5" becomes 50 and "250" becomes 100 for a volume.
    return static_cast<int>(std::lround(std::clamp(value, static_cast<double>(low), static_cast<double>(high))));
}

void readVolume(int& field, const std::string& value, int fallback = 100)
{
    if (const auto number = numberIn(value))
        field = roundedClamp(*number, 0, 100);
    else
        field = fallback;
}

// Case-insensitive; any other word returns nothing and each caller chooses its own default.
std::optional<bool> booleanIn(const std::string& text)
{
    const std::string lower = toLower(text);
    if (lower == "true" || lower == "yes" || lower == "on" || lower == "1")
        return true;
    if (lower == "false" || lower == "no" || lower == "off" || lower == "0")
        return false;
    return std::nullopt;
}

std::string boolText(bool value)
{
    return value ? "true" : "false";
}

std::optional<sf::Vector2u> sizeIn(const std::string& text)
{
    // The 'x' is found in either case, so "1920 x 1080" and "1280X720" both read; each side is
    // clamped to 0..16384 and then raised to the minimum size by clampWindowSize.
    const std::size_t cross = toLower(text).find('x');
    if (cross == std::string::npos)
        return std::nullopt;
    const auto width = numberIn(trim(text.substr(0, cross)));
    const auto height = numberIn(trim(text.substr(cross + 1)));
    if (!width || !height)
        return std::nullopt;
    auto side = [](double value) {
        return static_cast<unsigned>(roundedClamp(value, 0, static_cast<int>(MaximumWindowSide)));
    };
    return clampWindowSize({side(*width), side(*height)});
}

void readKey(PlayerSettings& settings, std::size_t direction, const std::string& value)
{
    const std::optional<sf::Keyboard::Key> key = keyFromName(value);
    // Escape and F12 have their own jobs (back, screenshot): they cannot steer.
    const bool usable = key && *key != sf::Keyboard::Escape && *key != sf::Keyboard::F12;
    settings.movementKeys[direction] = usable ? *key : DefaultMovementKeys[direction];
}

// Default stream formatting, six significant digits, so 0.125 is written as "0.125".
std::string formatNumber(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The table's order is the order absent keys are appended on save, and each entry's position
// indexes the present flags in renderPlayerSettings.
const std::vector<PlayerSettingKey> keyTable = {
    {"audio.master", [](PlayerSettings& s, const std::string& v) { readVolume(s.masterVolume, v); },
     [](const PlayerSettings& s) { return std::to_string(s.masterVolume); }},
    {"audio.music", [](PlayerSettings& s, const std::string& v) { readVolume(s.musicVolume, v); },
     [](const PlayerSettings& s) { return std::to_string(s.musicVolume); }},
    {"audio.effects", [](PlayerSettings& s, const std::string& v) { readVolume(s.effectsVolume, v); },
     [](const PlayerSettings& s) { return std::to_string(s.effectsVolume); }},
    {"audio.mute-in-background",
     [](PlayerSettings& s, const std::string& v) { s.muteInBackground = booleanIn(v).value_or(false); },
     [](const PlayerSettings& s) { return boolText(s.muteInBackground); }},
    {"display.frame-limit",
     [](PlayerSettings& s, const std::string& v) {
         const auto number = numberIn(v);
         // Unreadable text gives 0; otherwise, e.g. "5" becomes 10, "144.4" becomes 144 and "-3"
         // becomes -1, which clampFrameLimit turns into 0.
         s.frameLimit = number ? clampFrameLimit(roundedClamp(*number, -1, 100000)) : 0;
     },
     [](const PlayerSettings& s) { return std::to_string(s.frameLimit); }},
    {"display.background-frame-limit",
     [](PlayerSettings& s, const std::string& v) {
         const auto number = numberIn(v);
         s.backgroundFrameLimit = number ? clampBackgroundFrameLimit(roundedClamp(*number, -1, 100000)) : 0;
     },
     [](const PlayerSettings& s) { return std::to_string(s.backgroundFrameLimit); }},
    {"display.mode",
     [](PlayerSettings& s, const std::string& v) {
         // Only "windowed" in any case selects windowed; any other text, empty included, gives
         // borderless.
         s.displayMode = toLower(v) == "windowed" ? DisplayMode::Windowed : DisplayMode::Borderless;
     },
     [](const PlayerSettings& s) {
         return std::string(s.displayMode == DisplayMode::Windowed ? "windowed" : "borderless");
     }},
    {"display.window-size",
     [](PlayerSettings& s, const std::string& v) { s.windowSize = sizeIn(v).value_or(sf::Vector2u(1280, 720)); },
     [](const PlayerSettings& s) { return std::to_string(s.windowSize.x) + " x " + std::to_string(s.windowSize.y); }},
    {"controls.up", [](PlayerSettings& s, const std::string& v) { readKey(s, 0, v); },
     [](const PlayerSettings& s) { return keyName(s.movementKeys[0]); }},
    {"controls.left", [](PlayerSettings& s, const std::string& v) { readKey(s, 1, v); },
     [](const PlayerSettings& s) { return keyName(s.movementKeys[1]); }},
    {"controls.down", [](PlayerSettings& s, const std::string& v) { readKey(s, 2, v); },
     [](const PlayerSettings& s) { return keyName(s.movementKeys[2]); }},
    {"controls.right", [](PlayerSettings& s, const std::string& v) { readKey(s, 3, v); },
     [](const PlayerSettings& s) { return keyName(s.movementKeys[3]); }},
    {"controls.dead-zone",
     [](PlayerSettings& s, const std::string& v) {
         const auto number = numberIn(v);
         // Thousandths: finer than any stick reports, and what is written reads back the same.
         s.deadZone = number ? static_cast<float>(std::round(std::clamp(*number, 0.05, 0.5) * 1000.0) / 1000.0)
                             : DefaultStickDeadZone;
     },
     [](const PlayerSettings& s) { return formatNumber(s.deadZone); }},
    {"alerts.enabled", [](PlayerSettings& s, const std::string& v) { s.alertsEnabled = booleanIn(v).value_or(true); },
     [](const PlayerSettings& s) { return boolText(s.alertsEnabled); }},
    {"audio.alerts", [](PlayerSettings& s, const std::string& v) { readVolume(s.alertsVolume, v, 80); },
     [](const PlayerSettings& s) { return std::to_string(s.alertsVolume); }},
    {"chat.timestamps",
     [](PlayerSettings& s, const std::string& v) { s.chatTimestamps = booleanIn(v).value_or(false); },
     [](const PlayerSettings& s) { return boolText(s.chatTimestamps); }},
    {"chat.muted", [](PlayerSettings& s, const std::string& v) { s.mutedAccounts = readMutedAccounts(v); },
     [](const PlayerSettings& s) {
         std::string text;
         // Written as ids separated by bare commas in stored order, which readMutedAccounts reads
         // back unchanged.
         for (const std::int32_t id : s.mutedAccounts)
             text += (text.empty() ? "" : ",") + std::to_string(id);
         return text;
     }},
};

// Exact, case-sensitive name match; the first matching entry is returned.
const PlayerSettingKey* findKey(const std::string& name)
{
    for (const PlayerSettingKey& key : keyTable)
        if (name == key.name)
            return &key;
    return nullptr;
}

// The key of a "key = value" line, or empty for comments, blank lines and lines without "=".
std::string keyOfLine(const std::string& line, std::string* value = nullptr)
{
    const std::string trimmed = trim(line);
    if (trimmed.empty() || trimmed[0] == '#')
        return std::string();
    // A known key found on a line is rewritten on save; any other line is carried over verbatim.
    const std::vector<std::string> fields = split(line, "=");
    if (fields.size() < 2)
        return std::string();
    if (value)
        *value = trim(fields[1]);
    return trim(fields[0]);
}

} // namespace

// Compares every field; change relies on this to skip writing when nothing differs.
bool PlayerSettings::operator==(const PlayerSettings& other) const
{
    return masterVolume == other.masterVolume && musicVolume == other.musicVolume
        && effectsVolume == other.effectsVolume && muteInBackground == other.muteInBackground
        && frameLimit == other.frameLimit && backgroundFrameLimit == other.backgroundFrameLimit
        && displayMode == other.displayMode && windowSize == other.windowSize && movementKeys == other.movementKeys
        && deadZone == other.deadZone && alertsEnabled == other.alertsEnabled && alertsVolume == other.alertsVolume
        && chatTimestamps == other.chatTimestamps && mutedAccounts == other.mutedAccounts;
}

int clampFrameLimit(int framesPerSecond)
{
    // Any non-positive request becomes 0; positive ones are held within 10..1000.
    if (framesPerSecond <= 0)
        return 0;
    return std::clamp(framesPerSecond, 10, 1000);
}

int clampBackgroundFrameLimit(int framesPerSecond)
{
    if (framesPerSecond <= 0)
        return 0;
    return std::clamp(framesPerSecond, 5, 1000);
}

sf::Vector2u clampWindowSize(sf::Vector2u size)
{
    return {std::clamp(size.x, MinimumWindowWidth, MaximumWindowSide),
            std::clamp(size.y, MinimumWindowHeight, MaximumWindowSide)};
}

std::vector<std::int32_t> readMutedAccounts(const std::string& text)
{
    std::vector<std::int32_t> ids;
    for (const std::string& field : split(text, ",")) {
        const std::string item = trim(field);
        // Only items of 1 to 10 digits pass, which keeps stoll within range; "12, 7,12,-3,abc"
        // gives {12, 7}.
        if (item.empty() || item.size() > 10 || !std::all_of(item.begin(), item.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            }))
            continue;
        const long long value = std::stoll(item);
        if (value > INT32_MAX)
            continue;
        const auto id = static_cast<std::int32_t>(value);
        // Duplicates are skipped, and once MaxMutedAccounts ids are held later items are ignored.
        if (std::find(ids.begin(), ids.end(), id) == ids.end() && ids.size() < MaxMutedAccounts)
            ids.push_back(id);
    }
    return ids;
}

const std::vector<PlayerSettingKey>& playerSettingKeys()
{
    return keyTable;
}

std::vector<std::string> settingsLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trailing carriage returns are removed so files with CRLF line ends read the same; a
        // final line without a newline is still kept.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

PlayerSettings readPlayerSettings(const std::vector<std::string>& lines)
{
    PlayerSettings settings;
    // Lines are applied in order, so a key that appears twice takes its last value; keys that
    // never appear keep their defaults.
    for (const std::string& line : lines) {
        std::string value;
        const std::string name = keyOfLine(line, &value);
        if (const PlayerSettingKey* key = findKey(name))
            key->read(settings, value);
    }
    return settings;
}

std::string renderPlayerSettings(const std::vector<std::string>& lines, const PlayerSettings& settings)
{
    std::string text;
    std::vector<bool> present(keyTable.size(), false);
    // Every line with a known key, duplicates included, is rewritten as "name = value" with the
    // current setting.
    for (const std::string& line : lines) {
        const std::string name = keyOfLine(line);
        const PlayerSettingKey* key = findKey(name);
        if (!key) {
            text += line + "\n";
            continue;
        }
        // The pointer's distance from the table's start gives the entry's index.
        present[static_cast<std::size_t>(key - keyTable.data())] = true;
        text += name + " = " + key->write(settings) + "\n";
    }
    for (std::size_t index = 0; index < keyTable.size(); ++index)
        if (!present[index])
            text += std::string(keyTable[index].name) + " = " + keyTable[index].write(settings) + "\n";
    return text;
}

PlayerSettingsFile::PlayerSettingsFile(std::string path)
    : filePath(std::move(path))
{
}

void PlayerSettingsFile::load()
{
    // Reset first, so when reading fails or the file is not text the defaults apply and the line
    // list stays empty, and a later save writes the whole table.
    lines.clear();
    current = PlayerSettings();
    std::string bytes;
    if (!readWholeFile(filePath, bytes))
        return;
    if (!looksLikeText(bytes)) {
        const std::string aside = filePath + ".bad";
        // Moving the file aside keeps its bytes, since a later save writes a new file under the
        // original path.
        if (std::rename(filePath.c_str(), aside.c_str()) == 0)
            logLine(filePath + " is not a text file: renamed to " + aside + ", using the default settings");
        else
            logLine(filePath + " is not a text file and could not be renamed: using the default settings");
        return;
    }
    lines = settingsLines(bytes);
    current = readPlayerSettings(lines);
}

bool PlayerSettingsFile::change(const PlayerSettings& next)
{
    // Nothing is written when the settings are unchanged.
    if (next == current)
        return true;
    // Stored before writing, so the new settings stay in force even when the write fails.
    current = next;
    const std::string text = renderPlayerSettings(lines, current);
    if (!writeFileSafely(filePath, text)) {
        logLine("Could not save " + filePath + ": the settings apply until the client ends");
        return false;
    }
    // Refreshed from the text that was written, so the next save starts from what is now on disk.
    lines = settingsLines(text);
    return true;
}

PlayerSettingsFile& playerSettingsFile()
{
    // Created on the first call; the path is relative to the working directory.
    static PlayerSettingsFile file("settings.ini");
    return file;
}

} // namespace rz
