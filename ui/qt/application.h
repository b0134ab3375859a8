// The program's interactive mode: its three windows and their event loop.
#pragma once

namespace rowlink::ui::qt {

// Creates the main window, the Info window and the Report window, in that
// order (the last two hidden), shows the main window and runs the event
// loop until the main window closes. Returns the exit code, 0.
int RunWindows(int& argc, char** argv);

}  // namespace rowlink::ui::qt
