#pragma once
// "CONNECTION UNSTABLE" across the top of the arena while a running match hears nothing from the server. It warns
// long before loss of contact (5 s), which it leaves alone.
namespace rz {

constexpr double UnstableAfterSeconds = 0.5;

// Whether the notice shows: the match runs and the server has been silent for more than UnstableAfterSeconds.
bool connectionUnstable(bool matchRunning, double silenceSeconds);

// Draws the notice on the frame's target when the match runs and the server is silent.
void drawConnectionNotice(bool matchRunning);

} // namespace rz
