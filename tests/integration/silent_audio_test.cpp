// A machine without an audio device: every sound and track request is bookkept and answered, nothing crashes,
// and the console and the error stream stay quiet apart from the lines a missing file earns once.
#include "match/sound.hpp"
#include "tests/support/match_world.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace rz {
namespace {

using namespace rz::test;

TEST(SilentAudio, NoDeviceMeansSilenceWithoutComplaint)
{
    ::setenv("ALSOFT_DRIVERS", "wave", 1); // the wave driver with no file configured opens nothing
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    MatchWorld world;
    LogCapture log;

    char pattern[] = "/tmp/rz-stderr-XXXXXX";
    const int captured = ::mkstemp(pattern);
    ASSERT_GE(captured, 0);
    std::fflush(stderr);
    const int savedError = ::dup(2);
    ::dup2(captured, 2);

    EXPECT_FALSE(audioDeviceAvailable());
    const std::string gem = world.audio("sound/gemget.wav");
    for (int request = 0; request < 50; ++request) {
        playSound(gem);
        playSoundAt(world.audio("sound/tick.wav"), 30);
    }
    playMusic(world.audio("music/one_minute.ogg"), 12);
    const MusicStatus music = musicStatus();
    stopMusic();
    playSound(world.audio("sound/missing.wav"));
    playSound(world.audio("sound/missing.wav"));

    std::fflush(stderr);
    ::dup2(savedError, 2);
    ::close(savedError);
    std::ifstream errors(pattern);
    const std::string errorText((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    ::close(captured);
    ::unlink(pattern);

    // One line from the sound library about the missing file, decoded once; nothing about the device, no repeats.
    EXPECT_EQ(std::count(errorText.begin(), errorText.end(), '\n'), 1) << errorText;
    EXPECT_NE(errorText.find("missing.wav"), std::string::npos) << errorText;
    EXPECT_EQ(soundStartCount(gem), 50u);
    EXPECT_EQ(music.path, world.audio("music/one_minute.ogg"));
    EXPECT_TRUE(music.playing);
    EXPECT_FALSE(musicStatus().playing);
    const std::vector<std::string> expected = {"Failed to load sound: '" + world.audio("sound/missing.wav") + "'",
                                               "No sound buffered!"};
    EXPECT_EQ(log.lines(), expected);
}

} // namespace
} // namespace rz
