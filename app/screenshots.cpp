/*
 * Captures the drawn frame when asked and hands copies to a writer thread that saves them as PNG
 * files. requestScreenshot only counts presses. captureRequestedScreenshot turns that count into
 * the same number of queued images, under the writer's mutex. writeShots drains the queue one shot
 * at a time with the lock released while it saves. The writer publishes the time of its last
 * successful save through an atomic, and the on-screen notice reads that atomic. The thread starts
 * with the first capture, and stopScreenshotWriter lets it finish its queue before joining it.
 */
#include "app/screenshots.hpp"

#include "app/widgets.hpp"
#include "resources/asset_store.hpp"
#include "resources/log.hpp"
#include "resources/platform.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace rz {

namespace {

constexpr const char* ScreenshotFolder = "screenshots";
// Two seconds, counted in the nanoseconds that monotonicNanoseconds returns.
constexpr std::int64_t NoticeNanoseconds = 2'000'000'000;

struct PendingShot {
    sf::Image image;
    std::time_t taken = 0;
};

// The writer thread and its queue; the queue sits beside the mutex that guards it.
struct ScreenshotWriter {
    std::mutex guard;
    std::condition_variable wake;
    std::deque<PendingShot> queue;
    bool stopping = false;
    std::thread thread;
};

ScreenshotWriter& writer()
{
    // A function-local static: created on first use and shared by the frame loop and the writer
    // thread.
    static ScreenshotWriter instance;
    return instance;
}

int requested = 0;                        // F12 releases since the last frame; frame loop only
std::atomic<std::int64_t> lastSavedAt{0}; // writer thread writes, frame loop reads; 0: none yet

void save(PendingShot& shot)
{
    std::error_code error;
    // Errors are ignored here; a folder that could not be made shows up as a failed saveToFile
    // below.
    std::filesystem::create_directories(ScreenshotFolder, error);
    std::tm local{};
    localtime_r(&shot.taken, &local);
    std::string path;
    // Counts up from 1 until a name is free. Copies queued from one frame share a timestamp, so
    // they get "-2", "-3" and so on.
    for (int sequence = 1;; ++sequence) {
        path = std::string(ScreenshotFolder) + "/" + screenshotFileName(local, sequence);
        if (!std::filesystem::exists(path, error))
            break;
    }
    if (shot.image.saveToFile(path)) {
        logLine("Screenshot saved: " + path);
        // Stored only after a successful save, so the notice never appears for a failed write.
        lastSavedAt.store(monotonicNanoseconds());
    } else {
        logLine("Could not save the screenshot " + path);
    }
}

void writeShots()
{
    ScreenshotWriter& state = writer();
    std::unique_lock<std::mutex> lock(state.guard);
    for (;;) {
        // Wakes on a new shot or on the stop flag. After a stop, the queue is still emptied before
        // the thread leaves.
        state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
        if (state.queue.empty())
            return; // stopping, and every shot written
        PendingShot shot = std::move(state.queue.front());
        state.queue.pop_front();
        // The lock is released while encoding, so the frame loop can queue more shots without
        // waiting for the PNG.
        lock.unlock();
        save(shot);
        lock.lock();
    }
}

} // namespace

std::string screenshotFileName(const std::tm& localTime, int sequence)
{
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    std::string name = std::string("rorezido-") + stamp;
    // Sequence 1 gives the plain name; sequence 3 adds "-3" before ".png".
    if (sequence > 1)
        name += "-" + std::to_string(sequence);
    return name + ".png";
}

void requestScreenshot()
{
    ++requested;
}

void captureRequestedScreenshot(sf::RenderWindow& window)
{
    if (requested == 0)
        return;
    const int shots = requested; // two presses within one frame still make two files
    requested = 0;
    // Only the copy out of the window happens here; the slow part, the PNG, is the writer's.
    sf::Texture frame;
    const sf::Vector2u size = window.getSize();
    // If the texture cannot be made, for example at a zero window size, the requests are dropped.
    // The counter is already zero, so they are not retried.
    if (!frame.create(size.x, size.y))
        return;
    // Copies what is in the window now; that is why the header asks for a call after drawing and
    // before presenting.
    frame.update(window);
    // One image is copied out of the window. It is pushed into the queue once for each requested
    // shot.
    const PendingShot shot{frame.copyToImage(), std::time(nullptr)};

    ScreenshotWriter& state = writer();
    std::lock_guard<std::mutex> lock(state.guard);
    // The thread is created only by the first capture, so a session without screenshots never
    // starts it.
    if (!state.thread.joinable())
        state.thread = std::thread(writeShots);
    for (int copy = 0; copy < shots; ++copy)
        state.queue.push_back(shot);
    state.wake.notify_one();
}

void drawScreenshotNotice(sf::RenderTarget& target, float height)
{
    const std::int64_t savedAt = lastSavedAt.load();
    // 0 means nothing has been saved yet. After a save, the notice shows for up to two seconds
    // past the save time.
    if (savedAt == 0 || monotonicNanoseconds() - savedAt > NoticeNanoseconds)
        return;
    sf::Text text("Screenshot saved", getFont("exo2"), 24);
    const sf::FloatRect bounds = text.getLocalBounds();
    // The plate's width follows the text, with 16 units of margin on each side: the plate starts
    // at x 16 and the text at x 32.
    sf::RectangleShape plate(sf::Vector2f(bounds.left + bounds.width + 32.0f, 44.0f));
    plate.setPosition(16.0f, height - 60.0f);
    plate.setFillColor(sf::Color(0, 0, 0, 160));
    target.draw(plate);
    drawShadowedText(target, text, {32.0f, height - 55.0f}, {0.0f, 2.0f});
}

void stopScreenshotWriter()
{
    ScreenshotWriter& state = writer();
    {
        std::lock_guard<std::mutex> lock(state.guard);
        state.stopping = true;
        state.wake.notify_one();
    }
    // The thread is joinable only if a shot was ever captured. The join waits for the queue to
    // drain, because writeShots returns only on an empty queue.
    if (state.thread.joinable())
        state.thread.join();
}

} // namespace rz
