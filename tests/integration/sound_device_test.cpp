// Sound through a real audio device: OpenAL Soft's wave driver records everything the client plays into a WAV
// file, which the tests read back while it grows.
#include "match/sound.hpp"
#include "tests/support/match_world.hpp"
#include "tests/support/test_log.hpp"
#include "tests/support/wave_recording.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace rz {
namespace {

using namespace rz::test;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double recordedSeconds(const std::string& path)
{
    return readRecording(path).seconds();
}

bool waitFor(const std::function<bool()>& condition, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

class SoundDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/rz-wave-XXXXXX";
        directory = std::string(::mkdtemp(pattern));
        recordingPath = directory + "/recording.wav";
        const std::string config = directory + "/alsoft.conf";
        std::ofstream(config) << waveDriverConfig(recordingPath);
        ::setenv("ALSOFT_CONF", config.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        world = new MatchWorld();
    }
    static void TearDownTestSuite()
    {
        delete world;
        world = nullptr;
    }

    static std::string directory;
    static std::string recordingPath;
    static MatchWorld* world;
};

std::string SoundDevice::directory;
std::string SoundDevice::recordingPath;
MatchWorld* SoundDevice::world = nullptr;

TEST_F(SoundDevice, AGemSlotChangeIsHeardWhenItArrives)
{
    world->reset({});
    ASSERT_TRUE(audioDeviceAvailable());
    // The first sound opens the device, and the recording starts with it; at volume 0 it adds only silence.
    const Clock::time_point beforeOpen = Clock::now();
    playSoundAt(world->audio("sound/tick.wav"), 0);
    const Clock::time_point afterOpen = Clock::now();
    ASSERT_TRUE(waitFor([&] { return recordedSeconds(recordingPath) > 0.5; }, 10s));

    const Clock::time_point sent = Clock::now();
    wire::Writer slots = serverMessage(wire::MatchUpdate);
    slots.i32(wire::KeyGemSlots).boolean(false).boolean(false).boolean(true);
    for (int slot = 3; slot < 10; ++slot)
        slots.boolean(false);
    deliver(slots);
    const double earliest = std::chrono::duration<double>(sent - afterOpen).count();
    const double latest = std::chrono::duration<double>(Clock::now() - beforeOpen).count();
    ASSERT_TRUE(waitFor([&] { return recordedSeconds(recordingPath) > latest + 0.8; }, 10s));

    const Recording recording = readRecording(recordingPath);
    std::size_t onset = 0;
    while (onset < recording.samples.size() && std::abs(recording.samples[onset]) < 2000)
        ++onset;
    ASSERT_LT(onset, recording.samples.size()) << "nothing audible was recorded";
    const double heardAt = static_cast<double>(onset) / recording.rate;
    // Heard after it was asked for, and soon after (the device mixes in periods of a few tens of milliseconds).
    EXPECT_GE(heardAt, earliest - 0.05);
    EXPECT_LE(heardAt, latest + 0.35);
    // The gem sound is 0.2 s long: it ends, it does not loop.
    std::size_t last = recording.samples.size();
    while (last > onset && std::abs(recording.samples[last - 1]) < 2000)
        --last;
    const double heardFor = static_cast<double>(last - onset) / recording.rate;
    EXPECT_GT(heardFor, 0.1);
    EXPECT_LT(heardFor, 0.3);
}

TEST_F(SoundDevice, AMissingFileIsReportedOnceThenHasNoBuffer)
{
    LogCapture log;
    const std::string missing = world->audio("sound/missing.wav");
    for (int request = 0; request < 3; ++request)
        playSoundAt(missing, 50);
    const std::vector<std::string> expected = {"Failed to load sound: '" + missing + "'", "No sound buffered!",
                                               "No sound buffered!"};
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(soundStartCount(missing), 0u);
}

TEST_F(SoundDevice, TheSameTrackGoesOnAndAStoppedOneStartsAgain)
{
    const std::string track = world->audio("music/one_minute.ogg");
    playMusic(track, 12);
    ASSERT_TRUE(waitFor([] { return musicStatus().offsetMilliseconds > 300; }, 10s));
    const std::int32_t offset = musicStatus().offsetMilliseconds;
    playMusic(track, 30); // the same path: not restarted, not even re-levelled
    MusicStatus status = musicStatus();
    EXPECT_TRUE(status.playing);
    EXPECT_GE(status.offsetMilliseconds, offset);
    EXPECT_FLOAT_EQ(status.volume, 12.0f);

    stopMusic();
    EXPECT_FALSE(musicStatus().playing);
    playMusic(track, 12); // a match that picks the previous match's track is not silent
    status = musicStatus();
    EXPECT_TRUE(status.playing);
    EXPECT_EQ(status.path, track);
    EXPECT_LT(status.offsetMilliseconds, offset);

    playMusic(world->audio("music/missing.ogg"), 12); // the failed open closes the old track too
    status = musicStatus();
    EXPECT_FALSE(status.playing);
    EXPECT_EQ(status.path, "");
    playMusic(track, 12); // so the old path plays again when asked
    EXPECT_TRUE(musicStatus().playing);
}

TEST_F(SoundDevice, ThePlayersMixReachesTheTrackAlreadyPlaying)
{
    const std::string track = world->audio("music/ultra_ambience.ogg");
    playMusic(track, 40);
    ASSERT_TRUE(musicStatus().playing);
    EXPECT_FLOAT_EQ(musicStatus().mixedVolume, 40.0f) << "the default mix changes nothing";
    setAudioMix({50.0f, 50.0f, 100.0f, false});
    EXPECT_FLOAT_EQ(musicStatus().mixedVolume, 10.0f) << "40 x 50 % x 50 %";
    EXPECT_FLOAT_EQ(musicStatus().volume, 40.0f) << "the track's own volume is kept for the next change";
    setAudioMix({100.0f, 100.0f, 100.0f, true});
    EXPECT_FLOAT_EQ(musicStatus().mixedVolume, 0.0f) << "silenced";
    setAudioMix({});
    EXPECT_FLOAT_EQ(musicStatus().mixedVolume, 40.0f);
    stopMusic();
}

TEST_F(SoundDevice, AnEffectStartedTwiceRestartsInsteadOfLayering)
{
    world->reset({});
    const std::string path = world->audio("sound/get.wav");
    playSoundAt(path, 100);
    ASSERT_TRUE(waitFor([&] { return recordedSeconds(recordingPath) > 0.3; }, 10s));
    const double before = recordedSeconds(recordingPath);
    playSoundAt(path, 100);
    std::this_thread::sleep_for(50ms); // a second request while the first copy still sounds (not a timing check)
    playSoundAt(path, 100);
    ASSERT_TRUE(waitFor([&] { return recordedSeconds(recordingPath) > before + 1.0; }, 10s));
    const Recording recording = readRecording(recordingPath);
    int loudest = 0;
    for (std::size_t index = static_cast<std::size_t>(before * recording.rate); index < recording.samples.size();
         ++index)
        loudest = std::max(loudest, std::abs(static_cast<int>(recording.samples[index])));
    // One voice at full volume peaks near the tone's own 23 000; two layered copies would reach well beyond it.
    EXPECT_GT(loudest, 15000);
    EXPECT_LT(loudest, 26000);
    EXPECT_EQ(soundStartCount(path), 3u);
}

} // namespace
} // namespace rz
