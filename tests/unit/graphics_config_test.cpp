/*
 * Tests the reader for a file of "key = value" graphics settings. readGraphicsConfig parses a
 * stream into five integer fields, all starting at zero. loadOrCreateGraphicsConfig reads a path,
 * or writes the five default lines when the file is absent. contextSettingsFrom turns the result
 * into SFML context settings. The equality and stream operators let EXPECT_EQ compare
 * GraphicsConfig values and print them when a check fails.
 */
#include "app/graphics_config.hpp"
#include "tests/support/client_launcher.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rz {

// Found by argument-dependent lookup from inside gtest.
bool operator==(const GraphicsConfig& a, const GraphicsConfig& b)
{
    // Equality compares all five fields one by one.
    return a.depth == b.depth && a.stencil == b.stencil && a.antialiasing == b.antialiasing
        && a.majorVersion == b.majorVersion && a.minorVersion == b.minorVersion;
}

std::ostream& operator<<(std::ostream& out, const GraphicsConfig& c)
{
    return out << "{" << c.depth << ", " << c.stencil << ", " << c.antialiasing << ", " << c.majorVersion << ", "
               << c.minorVersion << "}";
}

namespace {

// The expected values are in the order depth, stencil, antialiasing, major version, minor version,
// as the first case shows.
struct ConfigCase {
    const char* name;
    const char* text;
    GraphicsConfig expected;
};

TEST(GraphicsConfig, ReadsKeysLenientlyWithoutMixingInDefaults)
{
    const ConfigCase cases[] = {
        {"defaults as written",
         "depth = 24\nstencil = 8\nantialiasing = 16\nmajor-version = 3\nminor-version = 2\n",
         {24, 8, 16, 3, 2}},
        {"only depth, no spaces", "depth=32", {32, 0, 0, 0, 0}},
        {"value without digits", "depth = deep\n", {0, 0, 0, 0, 0}},
        {"key alone is ignored", "stencil\ndepth = 1\n", {1, 0, 0, 0, 0}},
        {"spaces and tabs", " \t antialiasing \t=\t  4 \t\n", {0, 0, 4, 0, 0}},
        {"later lines win", "depth = 8\ndepth = 16\n", {16, 0, 0, 0, 0}},
        {"fields after the second ignored", "major-version = 4 = 9\n", {0, 0, 0, 4, 0}},
        {"quoted = does not split", "\"depth = 5\"\nstencil = 2\n", {0, 2, 0, 0, 0}},
        {"leading digits count", "minor-version = 7abc\r\n", {0, 0, 0, 0, 7}},
        {"out of range counts 0", "depth = 99999999999\n", {0, 0, 0, 0, 0}},
        {"unknown keys ignored", "vsync = 1\nDepth = 3\n", {0, 0, 0, 0, 0}},
        {"negative kept as read", "major-version = -3\n", {0, 0, 0, -3, 0}},
        {"empty file", "", {0, 0, 0, 0, 0}},
    };
    // Keys that are missing stay at 0 rather than taking the defaults 24, 8, 16, 3, 2. Key names
    // are case-sensitive, and a quoted line is not split at its '='. A value keeps its leading
    // digits and sign, and a value out of range reads as 0.
    for (const ConfigCase& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(readGraphicsConfig(in), c.expected) << c.name;
    }
}

TEST(GraphicsConfig, CreatesTheFiveDefaultLinesWhenAbsentAndNeverRewritesAnExistingFile)
{
    test::TemporaryDirectory directory;
    // The directory is new, so the file is absent on the first load.
    const std::string path = directory.path() + "/gfxcfg.ini";

    const std::optional<GraphicsConfig> created = loadOrCreateGraphicsConfig(path);
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(*created, (GraphicsConfig{24, 8, 16, 3, 2}));
    EXPECT_EQ(test::readFile(path),
              "depth = 24\nstencil = 8\nantialiasing = 16\nmajor-version = 3\nminor-version = 2\n");

    {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the second load.
        std::ofstream(path, std::ios::trunc) << "stencil = 1\n";
    }
    const std::optional<GraphicsConfig> read = loadOrCreateGraphicsConfig(path);
    ASSERT_TRUE(read.has_value());
    // An existing file is only read: stencil comes back as 1, every other field as 0, and the file
    // is not rewritten.
    EXPECT_EQ(*read, (GraphicsConfig{0, 1, 0, 0, 0}));
    EXPECT_EQ(test::readFile(path), "stencil = 1\n");
}

TEST(GraphicsConfig, NeitherReadableNorCreatableGivesNothing)
{
    test::TemporaryDirectory directory;
    // The parent directory does not exist, so the file can be neither read nor created and no
    // value comes back.
    EXPECT_FALSE(loadOrCreateGraphicsConfig(directory.path() + "/missing/gfxcfg.ini").has_value());
}

TEST(GraphicsConfig, ContextSettingsCountNegativeValuesAsZero)
{
    // Negative fields become 0 in the unsigned context settings. Attribute flags stay at Default
    // and sRGB stays off whatever the config holds.
    const sf::ContextSettings settings = contextSettingsFrom(GraphicsConfig{24, -8, 16, -3, -1});
    EXPECT_EQ(settings.depthBits, 24u);
    EXPECT_EQ(settings.stencilBits, 0u);
    EXPECT_EQ(settings.antialiasingLevel, 16u);
    EXPECT_EQ(settings.majorVersion, 0u);
    EXPECT_EQ(settings.minorVersion, 0u);
    EXPECT_EQ(settings.attributeFlags, sf::ContextSettings::Default);
    EXPECT_FALSE(settings.sRgbCapable);
}

} // namespace
} // namespace rz
