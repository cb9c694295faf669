#pragma once
// F12 screenshots: the frame as drawn goes to "screenshots/rorezido-YYYYMMDD-HHMMSS.png" (local time) in the
// working directory. The frame loop only copies the picture out of the window; encoding and writing the PNG
// happen on a writer thread of their own, so that the frame does not stall.
#include <ctime>
#include <string>

namespace sf {
class RenderTarget;
class RenderWindow;
}

namespace rz {

// "rorezido-20261213-070102.png", and "-2", "-3" ... before ".png" for further shots of the same second.
std::string screenshotFileName(const std::tm& localTime, int sequence);

// F12 released: the next frame is saved.
void requestScreenshot();
// Frame loop, after drawing and before presenting: hands the frame to the writer when one was asked for.
void captureRequestedScreenshot(sf::RenderWindow& window);
// "Screenshot saved" in the bottom left corner for two seconds after a shot was written.
void drawScreenshotNotice(sf::RenderTarget& target, float height);
// Shutdown: lets the writer finish the shots it holds, then ends it.
void stopScreenshotWriter();

} // namespace rz
