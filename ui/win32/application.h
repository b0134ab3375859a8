// The program's interactive mode on Windows: its three windows and their
// event loop; and the console of a batch run.
#pragma once

namespace rowlink::ui::win32 {

// Creates the main window, the Info window and the Report window, in that
// order (the last two hidden), shows the main window in the middle of its
// screen and runs the event loop until the main window closes. Returns the
// exit code: 0, or 1 when no window could be made.
int RunWindows();

// A window program started from a console has no standard output or error
// of its own unless the caller redirected them: a batch run then writes to
// the console it was started from, when there is one.
void UseParentConsole();

}  // namespace rowlink::ui::win32
