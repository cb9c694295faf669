// settings.ini: the reader's defaults and clamping, rewrites that keep what the client does not know, files that
// are not text, and a write that fails halfway.
#include "app/player_settings.hpp"
#include "app/safe_file.hpp"
#include "net/key_names.hpp"
#include "tests/support/process.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rz {
namespace {

namespace fs = std::filesystem;

// A single line is read as if it were the whole file.
PlayerSettings readOne(const std::string& line)
{
    return readPlayerSettings({line});
}

void writeText(const std::string& path, const std::string& text)
{
    // Binary mode writes the bytes exactly, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

std::string contents(const std::string& path)
{
    std::string bytes;
    readWholeFile(path, bytes);
    return bytes;
}

TEST(PlayerSettingsReader, NumbersAreClampedAndWhatDoesNotReadIsTheDefault)
{
    const struct {
        const char* line;
        // A pointer to member lets one table check several int fields of PlayerSettings.
        int PlayerSettings::*field;
        int expected;
    } cases[] = {
        {"audio.master = 50", &PlayerSettings::masterVolume, 50},
        {"audio.master=150", &PlayerSettings::masterVolume, 100},
        {"audio.master = -5", &PlayerSettings::masterVolume, 0},
        {"audio.master = 99999999999", &PlayerSettings::masterVolume, 100},
        {"audio.music = loud", &PlayerSettings::musicVolume, 100},
        {"audio.music = 0", &PlayerSettings::musicVolume, 0},
        {"\taudio.effects  =  33.6 ", &PlayerSettings::effectsVolume, 34},
        {"audio.effects =", &PlayerSettings::effectsVolume, 100},
        {"display.frame-limit = 15", &PlayerSettings::frameLimit, 15},
        {"display.frame-limit = 3", &PlayerSettings::frameLimit, 10},
        {"display.frame-limit = 5000", &PlayerSettings::frameLimit, 1000},
        {"display.frame-limit = -20", &PlayerSettings::frameLimit, 0},
        {"display.frame-limit = fast", &PlayerSettings::frameLimit, 0},
        {"display.background-frame-limit = 2", &PlayerSettings::backgroundFrameLimit, 5},
        {"display.background-frame-limit = 30", &PlayerSettings::backgroundFrameLimit, 30},
        {"display.background-frame-limit = 0", &PlayerSettings::backgroundFrameLimit, 0},
        {"audio.alerts = 35", &PlayerSettings::alertsVolume, 35},
        {"audio.alerts = 400", &PlayerSettings::alertsVolume, 100},
        {"audio.alerts = chime", &PlayerSettings::alertsVolume, 80},
    };
    // Fractions round: 33.6 gives 34. Volumes clamp to 0..100, and an unreadable or empty volume
    // keeps its default, which is 100 except for alerts, which is 80. Frame limits rise to their
    // minimum (10, or 5 in the background) and fall to 1000. A value of 0 is kept, and a negative
    // or unreadable frame limit becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(readOne(c.line).*c.field, c.expected) << c.line;
}

TEST(PlayerSettingsReader, ChoicesSizesKeysAndTheDeadZone)
{
    // A default-constructed PlayerSettings is exactly what an empty line list reads to.
    const PlayerSettings defaults;
    EXPECT_EQ(readPlayerSettings({}), defaults);
    EXPECT_EQ(defaults.movementKeys,
              (MovementKeys{sf::Keyboard::W, sf::Keyboard::A, sf::Keyboard::S, sf::Keyboard::D}));
    EXPECT_FALSE(defaults.muteInBackground);
    EXPECT_EQ(defaults.displayMode, DisplayMode::Borderless);
    EXPECT_EQ(defaults.windowSize, sf::Vector2u(1280, 720));
    EXPECT_FLOAT_EQ(defaults.deadZone, 0.14f);

    EXPECT_TRUE(readOne("audio.mute-in-background = true").muteInBackground);
    // Only recognised true words switch the flag, so "maybe" keeps the default false.
    EXPECT_FALSE(readOne("audio.mute-in-background = maybe").muteInBackground);
    EXPECT_EQ(readOne("display.mode = Windowed").displayMode, DisplayMode::Windowed);
    // Mode names match in any case, and an unknown mode keeps the default Borderless.
    EXPECT_EQ(readOne("display.mode = fullscreen").displayMode, DisplayMode::Borderless);
    EXPECT_EQ(readOne("display.window-size = 1600 x 900").windowSize, sf::Vector2u(1600, 900));
    EXPECT_EQ(readOne("display.window-size = 1024X768").windowSize, sf::Vector2u(1024, 768));
    // A size below the minimum is raised to 800 x 600, and an unreadable size keeps 1280 x 720.
    EXPECT_EQ(readOne("display.window-size = 640 x 480").windowSize, sf::Vector2u(800, 600)) << "the smallest allowed";
    EXPECT_EQ(readOne("display.window-size = huge").windowSize, sf::Vector2u(1280, 720));
    EXPECT_EQ(readOne("controls.up = I").movementKeys[0], sf::Keyboard::I);
    EXPECT_EQ(readOne("controls.left = numpad4").movementKeys[1], sf::Keyboard::Numpad4) << "any case";
    EXPECT_EQ(readOne("controls.down = Down").movementKeys[2], sf::Keyboard::Down);
    EXPECT_EQ(readOne("controls.right = Dash").movementKeys[3], sf::Keyboard::Hyphen) << "the older spelling";
    EXPECT_EQ(readOne("controls.up = Banana").movementKeys[0], sf::Keyboard::W);
    // Escape is refused as a movement key, so the default W stays.
    EXPECT_EQ(readOne("controls.up = Escape").movementKeys[0], sf::Keyboard::W) << "Escape goes back";
    EXPECT_FLOAT_EQ(readOne("controls.dead-zone = 0.3").deadZone, 0.3f);
    // The dead zone is clamped to 0.05..0.5, and an unreadable value keeps 0.14.
    EXPECT_FLOAT_EQ(readOne("controls.dead-zone = 2").deadZone, 0.5f);
    EXPECT_FLOAT_EQ(readOne("controls.dead-zone = 0").deadZone, 0.05f);
    EXPECT_FLOAT_EQ(readOne("controls.dead-zone = none").deadZone, 0.14f);
    EXPECT_TRUE(defaults.alertsEnabled);
    EXPECT_EQ(defaults.alertsVolume, 80);
    EXPECT_FALSE(defaults.chatTimestamps);
    EXPECT_TRUE(defaults.mutedAccounts.empty());
    EXPECT_FALSE(readOne("alerts.enabled = off").alertsEnabled);
    // An unrecognised word leaves alerts at their default, enabled.
    EXPECT_TRUE(readOne("alerts.enabled = sometimes").alertsEnabled);
    EXPECT_TRUE(readOne("chat.timestamps = yes").chatTimestamps);

    // Later lines win; a line without "=" and a commented key count for nothing.
    const PlayerSettings read = readPlayerSettings(
        {"audio.master = 20", "audio.master = 70", "audio.music", "# audio.effects = 5", "unknown.key = 3"});
    // The second audio.master wins. The music line without "=" and the commented effects line
    // leave both at their default of 100.
    EXPECT_EQ(read.masterVolume, 70);
    EXPECT_EQ(read.musicVolume, 100);
    EXPECT_EQ(read.effectsVolume, 100);
}

TEST(PlayerSettingsReader, MutedAccountsKeepValidIdsOnceInTheirOrder)
{
    const struct {
        const char* line;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"chat.muted = 12,34", {12, 34}},
        {"chat.muted = 34, 12 ,34", {34, 12}},
        {"chat.muted =", {}},
        {"chat.muted = 7,,x,-3,1.5,99999999999,0", {7, 0}},
    };
    // Empty entries, non-numbers, negatives, fractions and out-of-range numbers are dropped, and 0
    // is kept. A repeated id keeps its first position only.
    for (const auto& c : cases)
        EXPECT_EQ(readOne(c.line).mutedAccounts, c.ids) << c.line;

    std::string many = "chat.muted = ";
    for (int id = 0; id < 2000; ++id)
        many += std::to_string(id) + ",";
    // The 2000 ids exceed the cap, so the list stops at MaxMutedAccounts.
    EXPECT_EQ(readOne(many).mutedAccounts.size(), MaxMutedAccounts);
}

TEST(PlayerSettingsReader, EveryKeyWritesWhatItReadsBack)
{
    PlayerSettings changed;
    changed.masterVolume = 40;
    changed.musicVolume = 0;
    changed.effectsVolume = 75;
    changed.muteInBackground = true;
    changed.frameLimit = 144;
    changed.backgroundFrameLimit = 5;
    changed.displayMode = DisplayMode::Windowed;
    changed.windowSize = {1024, 768};
    changed.movementKeys = {sf::Keyboard::Up, sf::Keyboard::Numpad4, sf::Keyboard::LBracket, sf::Keyboard::Num9};
    changed.deadZone = 0.25f;
    changed.alertsEnabled = false;
    changed.alertsVolume = 45;
    changed.chatTimestamps = true;
    changed.mutedAccounts = {204, 3};
    // Rendering with no existing lines writes one line per known key. The line count and the
    // read-back below prove that nothing is lost or duplicated.
    const std::string text = renderPlayerSettings({}, changed);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines.size(), playerSettingKeys().size());
    EXPECT_EQ(readPlayerSettings(lines), changed) << text;
    EXPECT_NE(text.find("controls.left = Numpad4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("display.window-size = 1024 x 768\n"), std::string::npos) << text;
    EXPECT_NE(text.find("chat.muted = 204,3\n"), std::string::npos) << text;
}

TEST(PlayerSettingsReader, ARewriteKeepsCommentsUnknownKeysAndOrder)
{
    PlayerSettings settings;
    settings.musicVolume = 30;
    // Existing lines stay in place. Every occurrence of a known key, including the duplicate
    // audio.music, is rewritten with the current value. Keys absent from the file are appended
    // after them in playerSettingKeys order.
    const std::string text = renderPlayerSettings(
        {"# my settings", "audio.music = 80", "", "future.option = {a = b}", "not a setting", "audio.music=90"},
        settings);
    std::string expected =
        "# my settings\naudio.music = 30\n\nfuture.option = {a = b}\nnot a setting\naudio.music = 30\n";
    for (const PlayerSettingKey& key : playerSettingKeys())
        if (std::string(key.name) != "audio.music")
            expected += std::string(key.name) + " = " + key.write(settings) + "\n";
    EXPECT_EQ(text, expected);
}

TEST(PlayerSettingsReader, LineEndsOfOtherSystemsAreDroppedOnce)
{
    // "\r\r\n" ends a single line, with no carriage return left and no empty line. A last line
    // without a newline is still returned.
    EXPECT_EQ(settingsLines("audio.master = 40\r\n# note\r\r\nlast"),
              (std::vector<std::string>{"audio.master = 40", "# note", "last"}));
    const std::vector<std::string> lines = settingsLines("# note\r\r\naudio.master = 40\r\n");
    const std::string rewritten = renderPlayerSettings(lines, readPlayerSettings(lines));
    // The rewrite keeps the original lines first and ends each with a plain "\n".
    EXPECT_EQ(rewritten.rfind("# note\naudio.master = 40\n", 0), 0u) << rewritten;
    // Rewriting its own output gives identical text.
    EXPECT_EQ(renderPlayerSettings(settingsLines(rewritten), readPlayerSettings(lines)), rewritten) << "stable";
}

TEST(TextCheck, BinaryBytesBadUtf8AndLongLinesAreNotText)
{
    const struct {
        const char* what;
        std::string bytes;
        bool text;
    } cases[] = {
        {"empty", "", true},
        {"lines with tabs and CR LF", "a = 1\r\n\tb = 2\n", true},
        {"UTF-8 comment", "# Grüße, 設定\n", true},
        {"a NUL", std::string("a = 1\0\n", 6), false},
        {"an escape byte", "a\x1b[0m\n", false},
        {"a stray continuation byte", "a \x80\n", false},
        {"a cut sequence at the end", "a \xe2\x82", false},
        {"a line of exactly 4 KiB", std::string(4096, 'x') + "\n", true},
        {"a line of 4 KiB and one", std::string(4097, 'x'), false},
    };
    // A line may be 4096 bytes plus its newline. One byte more, or any NUL, escape byte or broken
    // UTF-8 sequence, makes the bytes not text.
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeText(c.bytes), c.text) << c.what;
}

class PlayerSettingsFileTest : public ::testing::Test {
protected:
    test::TemporaryDirectory directory;
    // The path is initialised after directory because it is declared after it; reversing the two
    // members would read a directory that is not yet built.
    std::string path = directory.path() + "/settings.ini";
};

TEST_F(PlayerSettingsFileTest, MissingFileGivesDefaultsAndIsWrittenOnlyOnAChange)
{
    PlayerSettingsFile file(path);
    file.load();
    EXPECT_EQ(file.settings(), PlayerSettings());
    // Setting identical values reports success but leaves the missing file unwritten.
    EXPECT_TRUE(file.change(PlayerSettings()));
    EXPECT_FALSE(fs::exists(path)) << "nothing changed, nothing written";

    PlayerSettings louder;
    louder.effectsVolume = 55;
    ASSERT_TRUE(file.change(louder));
    PlayerSettingsFile again(path);
    again.load();
    EXPECT_EQ(again.settings(), louder);
    // The only entry in the directory is settings.ini, so the write leaves no temporary file
    // beside it.
    EXPECT_EQ(fs::directory_iterator(directory.path())->path().filename(), "settings.ini") << "no temporary left";
}

TEST_F(PlayerSettingsFileTest, AChangeKeepsTheFilesCommentsAndUnknownKeys)
{
    writeText(path, "# tuned by hand\nfuture.option = 7\naudio.master = 60\n");
    PlayerSettingsFile file(path);
    file.load();
    EXPECT_EQ(file.settings().masterVolume, 60);
    PlayerSettings next = file.settings();
    next.musicVolume = 10;
    ASSERT_TRUE(file.change(next));
    const std::string text = contents(path);
    // The file's own lines come first and unchanged, and the changed key follows them.
    EXPECT_EQ(text.rfind("# tuned by hand\nfuture.option = 7\naudio.master = 60\n", 0), 0u) << text;
    EXPECT_NE(text.find("audio.music = 10\n"), std::string::npos) << text;
}

TEST_F(PlayerSettingsFileTest, AFileThatIsNotTextIsSetAsideAndTheDefaultsApply)
{
    // The first sample holds NUL bytes, so its length is given explicitly. The second sample has a
    // line longer than 4096 bytes.
    const std::string garbage[] = {std::string("\x7f"
                                               "ELF\x02\x01\x01\0\0\0audio.master = 5\n",
                                               27),
                                   "audio.master = 5\n# " + std::string(5000, 'z') + "\n"};
    for (const std::string& bytes : garbage) {
        // Removes the .bad file left by the previous sample so that its rename target is free.
        fs::remove(path + ".bad");
        writeText(path, bytes);
        test::LogCapture log;
        PlayerSettingsFile file(path);
        file.load();
        EXPECT_EQ(file.settings(), PlayerSettings());
        // The file is moved aside byte for byte, not deleted, and exactly one log line explains
        // the move.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(contents(path + ".bad"), bytes);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0],
                  path + " is not a text file: renamed to " + path + ".bad, using the default settings");
    }
}

TEST_F(PlayerSettingsFileTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    const std::string old = "# keep me\naudio.master = 60\n";
    writeText(path, old);
    PlayerSettings next;
    next.masterVolume = 10;
    // A file size limit below the new text's size: the write itself fails after its first bytes, as on a full
    // disk. In a child, so that the limit binds nothing else.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, exceeding the size limit makes the write return an error instead
        // of killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old text is 28 bytes and fits the limit, but a full rewrite of every key does not.
        rlimit limit{40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
        PlayerSettingsFile file(path);
        file.load();
        // _exit skips the parent's exit handlers and test teardown in the child, and status 3
        // reports that change returned false.
        _exit(file.change(next) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must end through _exit, not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the change must report the failed write";
    EXPECT_EQ(contents(path), old);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory.path()))
        ++entries;
    // Only the old settings file remains, so the partly written temporary was removed.
    EXPECT_EQ(entries, 1) << "the temporary file was removed";
}

TEST_F(PlayerSettingsFileTest, AFileThatCannotBeWrittenKeepsTheSettingsForTheRun)
{
    const std::string gone = directory.path() + "/removed/settings.ini"; // its directory does not exist
    test::LogCapture log;
    PlayerSettingsFile file(gone);
    file.load();
    PlayerSettings next;
    next.masterVolume = 20;
    EXPECT_FALSE(file.change(next));
    // The failed save still keeps the new value in memory and logs once that it lasts only for
    // this run.
    EXPECT_EQ(file.settings().masterVolume, 20);
    EXPECT_TRUE(log.contains("Could not save " + gone + ": the settings apply until the client ends"));
}

TEST(KeyNames, EveryNamedKeyRoundTripsAndHasAKeySymbol)
{
    int named = 0;
    // Every key value below KeyCount must have a non-empty name that parses back to the same key,
    // and a nonzero key symbol.
    for (int value = 0; value < sf::Keyboard::KeyCount; ++value) {
        const auto key = static_cast<sf::Keyboard::Key>(value);
        const std::string name = keyName(key);
        ASSERT_FALSE(name.empty()) << value;
        EXPECT_EQ(keyFromName(name), key) << name;
        EXPECT_NE(keySymbolOf(key), 0u) << name;
        ++named;
    }
    EXPECT_EQ(named, sf::Keyboard::KeyCount);
    // Unknown has an empty name, and neither "Unknown" nor an empty string parses to a key.
    EXPECT_EQ(keyName(sf::Keyboard::Unknown), "");
    EXPECT_FALSE(keyFromName("Unknown"));
    EXPECT_FALSE(keyFromName(""));
}

} // namespace
} // namespace rz
