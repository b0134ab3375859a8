// The program's interactive mode: its three windows and their event loop.
#pragma once

#include <string>

namespace rowlink::ui::qt {

struct ProgramWindows;

// Creates the main window, the Info window and the Report window, in that
// order (the last two hidden), shows the main window and runs the event
// loop until the main window closes. With an `input_file` (a path in the
// system's bytes, or null) the main window, once it is on the screen,
// picks it as the input as "Input File" would (PickOnceShown), errors
// shown in a box. Returns the exit code, 0.
int RunWindows(int& argc, char** argv, const char* input_file);

// Picks `path` (UTF-8) as the input of `windows`, as a file dropped on the
// main window is picked, once the shown main window is first exposed: a
// window manager has put its frame around it by then, so that the Report
// window goes below the frame's real bottom (before it, the frame is the
// window alone, a title bar too short). Without an expose within a second
// the pick happens all the same. `windows` must outlive the event loop.
void PickOnceShown(ProgramWindows& windows, std::string path);

}  // namespace rowlink::ui::qt
