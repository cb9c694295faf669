#include "app/crash_notice.hpp"

#include "app/crash_report.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/widgets.hpp"
#include "resources/asset_store.hpp"
#include "resources/session_log.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Clock.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace rz {

namespace {

const char* const AnnouncedMarker = "crash-announced"; // the name of the report announced last
constexpr std::size_t KeptCrashReports = 10;
constexpr float NoticeSeconds = 10.0f;
constexpr float FadeSeconds = 0.5f;
constexpr float NoticeLeft = 260.0f; // right of the caption "Main Menu"
constexpr float NoticeGap = 20.0f;   // before the top bar's "Settings" button
const sf::Color NoticeAmber(255, 200, 70);

struct Notice {
    std::string text;
    bool shown = false; // the clock runs from the first frame that draws it
    sf::Clock clock;
};
Notice notice;

} // namespace

std::optional<std::string> takeUnannouncedCrashReport(const std::string& logDirectory)
{
    removeOldStampedFiles(logDirectory, CrashReportPrefix, CrashReportSuffix, KeptCrashReports);
    const std::vector<std::string> reports = stampedFiles(logDirectory, CrashReportPrefix, CrashReportSuffix);
    if (reports.empty())
        return std::nullopt;
    const std::string newest = reports.back();
    const std::string name = std::filesystem::path(newest).filename().string();
    const std::string markerPath = logDirectory + "/" + AnnouncedMarker;
    std::string announced;
    std::ifstream(markerPath) >> announced;
    if (announced == name)
        return std::nullopt;
    std::ofstream(markerPath, std::ios::trunc) << name << "\n";
    return newest;
}

void announceCrashReport(const std::string& path)
{
    notice.text = "The last session ended unexpectedly. Report: " + path;
    notice.shown = false;
}

void advanceCrashNotice()
{
    if (notice.text.empty())
        return;
    if (!notice.shown) {
        notice.shown = true;
        notice.clock.restart();
    }
    if (notice.clock.getElapsedTime().asSeconds() >= NoticeSeconds)
        notice.text.clear();
}

void drawCrashNotice()
{
    if (notice.text.empty() || !notice.shown)
        return;
    const float elapsed = std::min(notice.clock.getElapsedTime().asSeconds(), NoticeSeconds);
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    const float remaining = NoticeSeconds - elapsed;
    const float opacity = remaining < FadeSeconds ? remaining / FadeSeconds : 1.0f;

    // In the top bar, between the caption and the "Settings" button (fixed units, like the bar): it covers
    // nothing the menu draws.
    const float width = Settings::instance().get("window.width").asFloat();
    const float right = settingsButtonArea(width).left - NoticeGap;
    unsigned size = 18;
    sf::Text text(notice.text, getFont("arial"), size);
    text.setStyle(sf::Text::Bold);
    while (size > 10 && text.getLocalBounds().width > right - NoticeLeft)
        text.setCharacterSize(--size); // a long path: smaller rather than under the button
    sf::Color colour = NoticeAmber;
    colour.a = static_cast<sf::Uint8>(255.0f * opacity);
    text.setFillColor(colour);
    const sf::FloatRect bounds = text.getLocalBounds();
    const float x = std::max(NoticeLeft, (NoticeLeft + right - bounds.width) / 2.0f) - bounds.left;
    const float y = (50.0f - bounds.height) / 2.0f - bounds.top;
    drawShadowedText(*target, text, {x, y}, {1.5f, 1.5f});
}

} // namespace rz
