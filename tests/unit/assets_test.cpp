// The generated asset tree: every asset name the client asks for exists under build/assets/, the animated
// sheets have the frame grid the particles expect, sounds and music decode and are audible, and each font
// name resolves to a loadable face with its licence beside it.
#include "protocol/wire.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(RZ_BUILD_DIR) + "/assets/";

std::string twoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Every texture name the client draws, with where it is used.
std::vector<std::string> textureManifest()
{
    std::vector<std::string> names = {
        "_na",                        // placeholder texture "n/a" of the asset store
        "floor",                      // additive strip at the bottom of every screen
        "stonetile",                  // arena floor cells
        "ui/menu_box_glass_default",  // buttons (hovered), nine-slice glass frames
        "ui/menu_box_glass_disabled", // buttons (idle)
        "ui/gray_gradient_2",         // list panel, stats card, lobby player cards, team panels
        "ui/separator",               // list rows, queue band, reconnect band, team panels
        "ui/separator_v",             // Treasury gem column
        "ui/frame_silver",            // asset store example name
        "character/0",                // the Fireball
        "character/1",                // Gearlets of team Yellow, Blue, Red, Green (and boost afterimages)
        "character/2",
        "character/3",
        "character/4",
        "particle/flare_0",       // spawn sparkle, item burst, invulnerability glow, gem items
        "particle/spark2",        // teleport trail, spark burst
        "particle/bubble",        // powerup items
        "particle/rainbowBubble", // gem items
        "particle/beam",          // item beam of type 5
        "particle/mind",          // items of type 0
        "particle/shield_icon",   // shield effect disc
        "particle/fire01",        // lobby flame sheet
        "particle/hit_yellow",    // hit flashes, by lower-case team name
        "particle/hit_blue",
        "particle/hit_red",
        "particle/hit_green",
    };
    for (int i = 0; i < 25; ++i) // steam puffs and Fireball flame smoke
        names.push_back("particle/smoke/blackSmoke" + twoDigits(i));
    for (int i = 0; i < 9; ++i) // Fireball flame embers
        names.push_back("particle/fire/explosion" + twoDigits(i));
    for (int id = 1; id <= 16; ++id) // powerup items (1-8 in matches) and the lobby's available powerups
        names.push_back("particle/powerup_" + twoDigits(id));
    const int lastGem = rz::wire::FirstGemType + static_cast<int>(rz::wire::GemSlotCount) - 1;
    for (int id = rz::wire::FirstGemType; id <= lastGem; ++id) // the gems of Treasury mode
        names.push_back("particle/powerup_" + std::to_string(id));
    return names;
}

// Sound effects and music under the audio directory.
const std::vector<std::string> kSounds = {"sound/gemget.wav", "sound/invuln.wav",  "sound/boost.ogg",
                                          "sound/get.wav",    "sound/flame.wav",   "sound/teleport.wav",
                                          "sound/steam.wav",  "sound/respawn.wav", "sound/shatter_02.wav",
                                          "sound/tick.wav",   "sound/click.wav",   "sound/alert.wav"};
const std::vector<std::string> kMusic = {"music/black_diamond.ogg",  "music/gears_of_progress.ogg",
                                         "music/one_minute.ogg",     "music/swordfight_iii.ogg",
                                         "music/ultra_ambience.ogg", "music/this_is_life.ogg"};

const std::vector<std::string> kFonts = {"arial", "Arial", "exo2", "acens", "Aclonica", "zrnic_rg"};

struct Decoded {
    bool opened = false;
    unsigned channels = 0;
    unsigned sampleRate = 0;
    std::vector<sf::Int16> samples;
    double seconds() const { return channels && sampleRate ? double(samples.size()) / channels / sampleRate : 0.0; }
    int peak() const
    {
        int p = 0;
        for (sf::Int16 s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

Decoded decode(const std::string& path)
{
    Decoded d;
    sf::InputSoundFile file;
    if (!file.openFromFile(path))
        return d;
    d.opened = true;
    d.channels = file.getChannelCount();
    d.sampleRate = file.getSampleRate();
    d.samples.resize(static_cast<size_t>(file.getSampleCount()));
    d.samples.resize(static_cast<size_t>(file.read(d.samples.data(), d.samples.size())));
    return d;
}

std::string magic(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char bytes[4] = {};
    in.read(bytes, 4);
    return std::string(bytes, 4);
}

bool frameHasLight(const sf::Image& sheet, unsigned left, unsigned top, unsigned width, unsigned height)
{
    for (unsigned y = top; y < top + height; ++y)
        for (unsigned x = left; x < left + width; ++x)
            if (sheet.getPixel(x, y).a > 16)
                return true;
    return false;
}

TEST(GeneratedAssets, EveryTextureNameTheClientUsesIsALoadablePng)
{
    for (const std::string& name : textureManifest()) {
        sf::Image image;
        const std::string path = kAssets + "texture/" + name + ".png";
        ASSERT_TRUE(fs::is_regular_file(path)) << "missing " << path;
        EXPECT_EQ(magic(path), "\x89PNG") << path;
        ASSERT_TRUE(image.loadFromFile(path)) << path;
        EXPECT_GT(image.getSize().x, 0u) << path;
        EXPECT_GT(image.getSize().y, 0u) << path;
    }
}

TEST(GeneratedAssets, PlaceholderIsTheMagentaAndBlackChecker)
{
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(kAssets + "texture/_na.png"));
    bool magenta = false, black = false;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color c = image.getPixel(x, y);
            magenta |= c == sf::Color::Magenta;
            black |= c == sf::Color::Black;
            ASSERT_TRUE(c == sf::Color::Magenta || c == sf::Color::Black) << x << "," << y;
        }
    EXPECT_TRUE(magenta && black);
}

// The particles animate these sheets with fixed frame sizes and counts; every frame must be drawn.
TEST(GeneratedAssets, AnimatedSheetsHoldTheirFrameGrid)
{
    struct Sheet {
        std::string name;
        unsigned frameWidth, frameHeight, frames;
        unsigned litFrames; // leading frames that must show something (a fading ring may end dark)
    };
    const Sheet sheets[] = {{"particle/fire01", 128, 256, 32, 32},
                            {"particle/hit_yellow", 256, 256, 16, 12},
                            {"particle/hit_blue", 256, 256, 16, 12},
                            {"particle/hit_red", 256, 256, 16, 12},
                            {"particle/hit_green", 256, 256, 16, 12}};
    for (const Sheet& s : sheets) {
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile(kAssets + "texture/" + s.name + ".png")) << s.name;
        const sf::Vector2u size = image.getSize();
        ASSERT_EQ(size.x % s.frameWidth, 0u) << s.name;
        ASSERT_EQ(size.y % s.frameHeight, 0u) << s.name;
        const unsigned columns = size.x / s.frameWidth;
        ASSERT_GE(columns * (size.y / s.frameHeight), s.frames) << s.name;
        for (unsigned f = 0; f < s.litFrames; ++f)
            EXPECT_TRUE(frameHasLight(image, f % columns * s.frameWidth, f / columns * s.frameHeight, s.frameWidth,
                                      s.frameHeight))
                << s.name << " frame " << f;
    }
}

TEST(GeneratedAssets, SoundEffectsDecodeAndAreAudible)
{
    for (const std::string& name : kSounds) {
        const std::string path = kAssets + "audio/" + name;
        const bool ogg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
        EXPECT_EQ(magic(path), ogg ? "OggS" : "RIFF") << path;
        const Decoded d = decode(path);
        ASSERT_TRUE(d.opened) << path;
        EXPECT_GT(d.seconds(), 0.01) << path;
        EXPECT_LT(d.seconds(), 3.0) << path;
        // Loud enough to hear (above -12 dBFS) without clipping.
        EXPECT_GT(d.peak(), 8000) << path;
        EXPECT_LT(d.peak(), 32767) << path;
    }
}

TEST(GeneratedAssets, MusicTracksAreAudibleLoopsOfTwentyToFortySeconds)
{
    for (const std::string& name : kMusic) {
        const std::string path = kAssets + "audio/" + name;
        EXPECT_EQ(magic(path), "OggS") << path;
        const Decoded d = decode(path);
        ASSERT_TRUE(d.opened) << path;
        ASSERT_GT(d.channels, 0u);
        EXPECT_GE(d.seconds(), 20.0) << path;
        EXPECT_LE(d.seconds(), 40.0) << path;
        EXPECT_GT(d.peak(), 8000) << path;
        // Seamless loop: the step from the last frame back to the first is no bigger than the large
        // steps inside the track (a cut-off tail or a fade would stand out here).
        std::vector<int> steps;
        const size_t c = d.channels, frames = d.samples.size() / c;
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(int(d.samples[i * c]) - int(d.samples[(i - 1) * c])));
        std::sort(steps.begin(), steps.end());
        const int largeStep = steps[steps.size() * 999 / 1000];
        const int wrapStep = std::abs(int(d.samples[0]) - int(d.samples[(frames - 1) * c]));
        EXPECT_LE(wrapStep, largeStep) << path;
        // Not faded out at the end: the last half second carries sound.
        int tailPeak = 0;
        for (size_t i = frames - d.sampleRate / 2; i < frames; ++i)
            tailPeak = std::max(tailPeak, std::abs(int(d.samples[i * c])));
        EXPECT_GT(tailPeak, 1000) << path;
    }
}

TEST(GeneratedAssets, EveryFontNameResolvesToALoadableFaceWithItsLicence)
{
    for (const std::string& name : kFonts) {
        // The asset store tries .otf first, then .ttf.
        std::string path = kAssets + "font/" + name + ".otf";
        if (!fs::is_regular_file(path))
            path = kAssets + "font/" + name + ".ttf";
        ASSERT_TRUE(fs::is_regular_file(path)) << "no font file for " << name;
        sf::Font font;
        EXPECT_TRUE(font.loadFromFile(path)) << path;
    }
    size_t licences = 0;
    for (const auto& entry : fs::directory_iterator(kAssets + "font/LICENSES")) {
        EXPECT_GT(fs::file_size(entry.path()), 100u) << entry.path();
        ++licences;
    }
    EXPECT_GE(licences, 1u);
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The generator uses fixed seeds: running it again writes the very bytes the build wrote.
TEST(GeneratedAssets, GeneratorWritesTheSameFilesOnEveryRun)
{
    const fs::path scratch = fs::temp_directory_path() / ("rz-assets-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    const std::string command = std::string(RZ_BUILD_DIR) + "/tools/rz-assetgen " + scratch.string()
        + " ui/ stonetile particle/powerup_61441 particle/smoke/blackSmoke07 sound/tick.wav sound/boost.ogg"
          " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), scratch);
        EXPECT_TRUE(fileBytes(entry.path()) == fileBytes(kAssets + relative.string())) << relative << " differs";
        ++compared;
    }
    EXPECT_EQ(compared, 11u);
    fs::remove_all(scratch);
}

} // namespace
