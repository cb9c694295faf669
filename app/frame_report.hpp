#pragma once
// Measuring hook for the flood tests and the soak: with RZ_FRAME_REPORT=<path> in the environment, the frame
// loop appends one line a second to that file, "<seconds since start> <frames> <longest frame in ms>".
// With RZ_FRAME_TIMES=<path>, it appends one line per frame instead, "<seconds since start> <frame in ms>", the
// first frame's duration counted from the start (the screen benchmark's record). Off by default; each variable
// is read once.

namespace rz {

// Frame loop only: once per frame, after the frame is presented.
void reportFrame();

} // namespace rz
