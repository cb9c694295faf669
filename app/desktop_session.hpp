#pragma once
// The client as a desktop program: `--version`, the session's log file, the crash report with the notice of
// the last one, and what the report records about the graphics.
namespace rz {

// True for the command line `rorezido --version` exactly; any other is the game's own.
bool versionRequested(int argc, char** argv);
// Prints the version line to standard output (no window, no network).
void printVersion();

// The working directory's "logs" folder: the session log (version line first), the crash handler, and the
// main menu's notice when a crash report is new since the last start.
void startSessionFiles();

// The current OpenGL context's vendor, renderer and version, and the screen size, for a crash report.
void recordGraphics(unsigned width, unsigned height);

} // namespace rz
