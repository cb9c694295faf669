// The settings screen's arithmetic and what the settings do to the client: sliders, frame-limit steps, the layout
// at other window sizes, the frame limit with and without focus, and the audio mix.
#include "app/applied_settings.hpp"
#include "app/settings_screen.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(SettingsScreen, SlidersFollowThePointerWithinTheirTrack)
{
    // sliderValueAt maps the pointer's x linearly onto the range, over a track given by its left
    // edge and width, and clamps the result. With a left edge of 100 and a width of 400, x 300 is
    // halfway, so it gives 50 of 0 to 100.
    EXPECT_FLOAT_EQ(sliderValueAt(100.0f, 400.0f, 300.0f, 0.0f, 100.0f), 50.0f);
    EXPECT_FLOAT_EQ(sliderValueAt(100.0f, 400.0f, 20.0f, 0.0f, 100.0f), 0.0f) << "left of the track";
    EXPECT_FLOAT_EQ(sliderValueAt(100.0f, 400.0f, 900.0f, 0.05f, 0.5f), 0.5f) << "right of the track";
    // With zero width there is no fraction to take, and the minimum comes back.
    EXPECT_FLOAT_EQ(sliderValueAt(100.0f, 0.0f, 300.0f, 0.05f, 0.5f), 0.05f) << "a track of no width";
}

TEST(SettingsScreen, FrameLimitArrowsStepThroughPresetsFromAnyValue)
{
    // Foreground presets run from 0 up to 240, and background presets from 0 through 5 up to 60. A
    // value between presets moves to the next preset in the arrow's direction, so 100 goes up to
    // 120 or down to 60. In the background 999 steps down to 60, and stepping past either end
    // stays at that end.
    const struct {
        int current, direction;
        bool background;
        int expected;
    } cases[] = {
        {0, +1, false, 30},    {30, +1, false, 60},  {240, +1, false, 240}, {0, -1, false, 0},
        {100, +1, false, 120}, {100, -1, false, 60}, // a value from the file between presets
        {0, +1, true, 5},      {60, +1, true, 60},   {5, -1, true, 0},      {999, -1, true, 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepFrameLimit(c.current, c.direction, c.background), c.expected)
            << c.current << " stepping " << c.direction << (c.background ? " in the background" : "");
}

TEST(SettingsScreen, ThreePanelsAndBackFitAnyAllowedWindow)
{
    const sf::Vector2f sizes[] = {{1920, 1080}, {800, 600}, {2560, 1440}, {1280, 1024}};
    for (const sf::Vector2f size : sizes) {
        // Each scale is the window axis over the 1920 by 1080 design size, so 800 by 600 is scaled
        // unevenly on the two axes.
        const SettingsLayout layout = settingsLayout(size.x, size.y, size.x / 1920.0f, size.y / 1080.0f);
        for (std::size_t panel = 0; panel < layout.panels.size(); ++panel) {
            const sf::FloatRect& area = layout.panels[panel];
            EXPECT_GE(area.top, 50.0f) << "below the top bar";
            EXPECT_LE(area.left + area.width, size.x) << size.x << " x " << size.y;
            if (panel > 0) {
                // The comparison is strict, so adjacent panels must leave a gap rather than just
                // touch.
                EXPECT_GT(area.left, layout.panels[panel - 1].left + layout.panels[panel - 1].width) << "no overlap";
            }
            EXPECT_LT(area.top + area.height, layout.backButton.top) << "the Back button below";
        }
        // The Back button's bottom edge stays inside the window at every size tried.
        EXPECT_LE(layout.backButton.top + layout.backButton.height, size.y);
    }
    const SettingsLayout full = settingsLayout(1920, 1080, 1, 1);
    EXPECT_EQ(full.backButton, sf::FloatRect(50, 975, 300, 75)) << "where the statistics screen has its button";
    EXPECT_EQ(settingsButtonArea(1920).left + settingsButtonArea(1920).width, 1740.0f) << "left of the ping text";
}

TEST(AppliedSettings, TheBackgroundLimitAppliesOnlyWithoutFocus)
{
    // frameLimitFor takes the settings and whether the window has focus, and 0 means no limit.
    // With focus only frameLimit applies. Without focus the background limit also applies when
    // set, the lower of the two wins, and 0 counts as unset, so 0 and 10 give 10.
    PlayerSettings settings;
    EXPECT_EQ(frameLimitFor(settings, true), 0u);
    EXPECT_EQ(frameLimitFor(settings, false), 0u) << "defaults: vertical sync alone, always";
    settings.frameLimit = 60;
    EXPECT_EQ(frameLimitFor(settings, false), 60u);
    settings.backgroundFrameLimit = 10;
    EXPECT_EQ(frameLimitFor(settings, true), 60u);
    EXPECT_EQ(frameLimitFor(settings, false), 10u);
    settings.frameLimit = 0;
    EXPECT_EQ(frameLimitFor(settings, false), 10u);
    settings.frameLimit = 15;
    settings.backgroundFrameLimit = 30;
    EXPECT_EQ(frameLimitFor(settings, false), 15u) << "the lower of the two";
}

TEST(AppliedSettings, TheMixFollowsTheVolumesAndMutesOnlyInTheBackgroundWhenAsked)
{
    PlayerSettings settings;
    settings.masterVolume = 50;
    settings.musicVolume = 0;
    settings.effectsVolume = 80;
    // audioMixFor copies the three volumes and sets silenced only when muteInBackground is on and
    // the window lacks focus.
    const AudioMix mix = audioMixFor(settings, false);
    EXPECT_FLOAT_EQ(mix.master, 50.0f);
    EXPECT_FLOAT_EQ(mix.music, 0.0f);
    EXPECT_FLOAT_EQ(mix.effects, 80.0f);
    EXPECT_FALSE(mix.silenced) << "muting in the background is off by default";
    // mixGain multiplies the master and the channel as fractions of 100, so 50 and 80 give 0.4.
    EXPECT_FLOAT_EQ(mixGain(mix, mix.effects), 0.4f);
    settings.muteInBackground = true;
    EXPECT_FALSE(audioMixFor(settings, true).silenced);
    EXPECT_TRUE(audioMixFor(settings, false).silenced);
    // A silenced mix gives 0 whatever the channel volume.
    EXPECT_FLOAT_EQ(mixGain(audioMixFor(settings, false), 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(mixGain(AudioMix(), 100.0f), 1.0f) << "the default mix leaves every volume as it is";
}

TEST(AppliedSettings, AlertsScaleWithTheMasterAndAreHeardWhileTheRestIsSilenced)
{
    PlayerSettings settings;
    settings.masterVolume = 50;
    settings.alertsVolume = 60;
    settings.muteInBackground = true;
    const AudioMix background = audioMixFor(settings, false);
    EXPECT_TRUE(background.silenced);
    // alertGain scales the alert volume by the master, so 50 and 60 give 0.3. It ignores silenced,
    // so alerts stay audible while everything else is muted in the background.
    EXPECT_FLOAT_EQ(alertGain(background), 0.3f);
    EXPECT_FLOAT_EQ(alertGain(AudioMix()), 0.8f) << "the alert channel's default volume is 80";
}

} // namespace
} // namespace rz
