#pragma once
// The refresh rate of the X screen the window opens on, for the safety frame cap.

namespace rz {

// Hertz, or 0 when the display cannot say (no RandR, a virtual screen that reports none).
int displayRefreshRate();

} // namespace rz
