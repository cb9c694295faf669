// The client's text readers, fed arbitrary text: the first byte picks the reader (its low three bits; for
// the splitter the rest picks the delimiter), the rest is its input.
// Besides not crashing, each keeps the promise its header makes.
#include "app/graphics_config.hpp"
#include "app/player_settings.hpp"
#include "app/safe_file.hpp"
#include "online/rank_colour.hpp"
#include "online/record_lines.hpp"
#include "online/setting_value.hpp"
#include "online/statistics.hpp"
#include "online/text.hpp"
#include "online/user.hpp"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string join(const std::vector<std::string>& pieces, const std::string& delimiter)
{
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        joined += (i ? delimiter : std::string()) + pieces[i];
    return joined;
}

// Splitting loses nothing but one final delimiter: the pieces put back together are the text.
void fuzzSplit(const std::string& text, const std::string& delimiter)
{
    const std::vector<std::string> pieces = rz::split(text, delimiter);
    if (text.empty()) {
        require(pieces.empty());
        return;
    }
    const std::string joined = join(pieces, delimiter);
    require(joined == text || joined + delimiter == text);
}

void fuzzNumbers(const std::string& text)
{
    rz::toIntLenient(text);
    const float value = rz::toFloatLenient(text);
    rz::saturatingInt(value);
    require(rz::trim(text).size() <= text.size());
}

void fuzzSettingValue(const std::string& text)
{
    rz::SettingValue value;
    value.parse(text);
    require(value.kind >= rz::SettingValue::None && value.kind <= rz::SettingValue::Text);
    value.asInt();
    value.asText();
    value.scaled(2.5f);
}

void fuzzGraphicsConfig(const std::string& text)
{
    std::istringstream in(text);
    const rz::GraphicsConfig config = rz::readGraphicsConfig(in);
    const sf::ContextSettings settings = rz::contextSettingsFrom(config);
    // Whatever the file says, the window library is never asked for a negative context.
    require(static_cast<int>(settings.depthBits) >= 0 && static_cast<int>(settings.majorVersion) >= 0);
    std::ostringstream out;
    rz::writeGraphicsConfig(out, config);
    std::istringstream again(out.str());
    const rz::GraphicsConfig reread = rz::readGraphicsConfig(again);
    require(reread.depth == config.depth && reread.stencil == config.stencil
            && reread.antialiasing == config.antialiasing && reread.majorVersion == config.majorVersion
            && reread.minorVersion == config.minorVersion);
}

// settings.ini: every value lands in its range, and a rewrite reads back as the same settings, unchanged by a
// second rewrite (comments and unknown lines kept as they were).
void fuzzPlayerSettings(const std::string& text)
{
    if (!rz::looksLikeText(text))
        return; // set aside as settings.ini.bad, never read
    const std::vector<std::string> lines = rz::settingsLines(text);
    const rz::PlayerSettings settings = rz::readPlayerSettings(lines);
    auto percent = [](int value) { return value >= 0 && value <= 100; };
    require(percent(settings.masterVolume) && percent(settings.musicVolume) && percent(settings.effectsVolume));
    require(settings.frameLimit == 0 || (settings.frameLimit >= 10 && settings.frameLimit <= 1000));
    require(settings.backgroundFrameLimit == 0
            || (settings.backgroundFrameLimit >= 5 && settings.backgroundFrameLimit <= 1000));
    require(settings.windowSize.x >= rz::MinimumWindowWidth && settings.windowSize.y >= rz::MinimumWindowHeight);
    require(settings.deadZone >= 0.05f && settings.deadZone <= 0.5f);
    require(percent(settings.alertsVolume));
    require(settings.mutedAccounts.size() <= rz::MaxMutedAccounts);
    for (std::size_t i = 0; i < settings.mutedAccounts.size(); ++i) {
        require(settings.mutedAccounts[i] >= 0);
        for (std::size_t j = 0; j < i; ++j)
            require(settings.mutedAccounts[j] != settings.mutedAccounts[i]);
    }
    const std::string rendered = rz::renderPlayerSettings(lines, settings);
    const std::vector<std::string> renderedLines = rz::settingsLines(rendered);
    require(rz::readPlayerSettings(renderedLines) == settings);
    require(rz::renderPlayerSettings(renderedLines, settings) == rendered);
}

// The login and public-profile answers: every line read, whatever it holds.
void fuzzRecordLines(const std::string& text, rz::RecordSource source)
{
    rz::User user;
    const std::size_t lines = rz::readRecordLines(user, text, source);
    require(lines <= text.size() + 1);
}

void fuzzRankColour(const std::string& text)
{
    const sf::Color colour = rz::colourFromText(text);
    require(colour.a == 255);
}

// The global statistics answer: nine ":"-separated fields or nothing changes; derived rates always readable.
void fuzzGlobalStatistics(const std::string& text)
{
    rz::loadGlobalStatistics(text);
    rz::StatisticsRecord record = rz::globalStatistics();
    rz::computeDerivedStatistics(record);
    for (const auto& [key, value] : record)
        value.asText();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::freopen("/dev/null", "w", stdout)) // libFuzzer reports on standard error
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    static const char* const delimiters[] = {",", "=", ";", "::", "\n", " ", "\"", "{", ""};
    const std::uint8_t selector = data[0];
    switch (selector % 8) {
    case 0: fuzzSplit(text, delimiters[(selector / 8) % (sizeof delimiters / sizeof *delimiters)]); break;
    case 1: fuzzNumbers(text); break;
    case 2: fuzzSettingValue(text); break;
    case 3:
        fuzzGraphicsConfig(text); // the two configuration files share their format
        fuzzPlayerSettings(text);
        break;
    case 4: fuzzRecordLines(text, rz::RecordSource::Login); break;
    case 5: fuzzRecordLines(text, rz::RecordSource::PublicProfile); break;
    case 6: fuzzRankColour(text); break;
    case 7: fuzzGlobalStatistics(text); break;
    }
    return 0;
}
