// The program's interactive mode: its three windows and their event loop.
#pragma once

namespace rowlink::ui::qt {

// Creates the main window, the Info window and the Report window, in that
// order (the last two hidden), shows the main window and runs the event
// loop until the main window closes. With an `input_file` (a path in the
// system's bytes, or null) the main window, once the loop runs, picks it
// as the input as "Input File" would, errors shown in a box. Returns the
// exit code, 0.
int RunWindows(int& argc, char** argv, const char* input_file);

}  // namespace rowlink::ui::qt
