/*
 * Checks the process-wide Settings registry and layoutScaleFor. get on an absent key inserts a
 * None value and returns a reference into the registry, so a write through it is seen by a later
 * get. setView stores its own copy of the view and logs the size. The layout scale divides each
 * window axis by its own design size, so a window of another shape is stretched unevenly.
 */
#include "app/settings.hpp"
#include "tests/support/test_log.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

TEST(Settings, MissingKeyReadsAsNoneAndIsInserted)
{
    Settings& settings = Settings::instance();
    SettingValue& value = settings.get("never.set");
    EXPECT_EQ(value.kind, SettingValue::None);
    EXPECT_EQ(value.asText(), "");
    EXPECT_EQ(value.asInt(), 0);
    value.setFloat(3.0f);
    EXPECT_EQ(settings.get("never.set").asInt(), 3); // the same stored value
    EXPECT_TRUE(settings.keyboardEnabled.load());
}

TEST(Settings, SetViewKeepsACopyAndLogsItsSize)
{
    test::LogCapture log;
    sf::View view(sf::FloatRect(0.0f, 0.0f, 1920.0f, 1080.0f));
    Settings::instance().setView(view);
    view.setSize(10.0f, 10.0f); // the registry kept its own copy
    EXPECT_EQ(Settings::instance().getView().getSize(), sf::Vector2f(1920.0f, 1080.0f));
    // A whole size is logged without a decimal point, a fractional one with its fraction.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"view size: 1920 x 1080"});

    log.clear();
    Settings::instance().setView(sf::View(sf::FloatRect(0.0f, 0.0f, 1280.5f, 1024.0f)));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"view size: 1280.5 x 1024"});
}

TEST(Settings, LayoutScalesStretchEachAxisOnItsOwn)
{
    struct Case {
        float width, height, sx, sy;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, 1.0f},
        {2560, 1440, 4.0f / 3.0f, 4.0f / 3.0f},
        {1280, 1024, 2.0f / 3.0f, 1024.0f / 1080.0f},
    };
    for (const Case& c : cases) {
        const LayoutScale scale = layoutScaleFor(c.width, c.height);
        EXPECT_FLOAT_EQ(scale.sx, c.sx) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(scale.sy, c.sy) << c.width << " x " << c.height;
    }
    // 1024 / 1080 is about 0.948, unlike the horizontal 2/3, so the two axes really do differ.
    EXPECT_NEAR(layoutScaleFor(1280, 1024).sy, 0.948f, 0.001f);
}

} // namespace
} // namespace rz
