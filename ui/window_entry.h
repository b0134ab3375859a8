// How the program opens its windows, whichever toolkit draws them: the
// program's entry reaches the windows through this header alone.
//
// On Windows the windows are linked into the program, which calls
// RunWindows. On Linux they live in a module of their own, with the toolkit
// inside, which the program loads only when it is started without
// parameters or with a file to open (a batch run then loads no toolkit,
// which would take longer to load than a small conversion takes to run):
// the program loads the module by its file name and calls the entry named
// here, which the module defines.
#pragma once

#include <string>
#include <string_view>

namespace rowlink::ui {

// Windows linked into the program.

// Creates the main window, the Info window and the Report window, in that
// order (the last two hidden), shows the main window in the middle of its
// screen and runs the event loop until the main window closes. With an
// `input_file` (UTF-8; empty for none) the main window, once shown, picks
// it as the input as "Input File" would, and shows its errors in a box.
// Returns the exit code: 0, or 1 when no window could be made.
int RunWindows(const std::string& input_file);

// Whether each of a batch run's standard streams reaches someone.
struct ConsoleStreams {
  bool out = false;
  bool errors = false;
};

// A program with windows linked in is a window program: started from a
// console, it has no standard output or error of its own unless the caller
// redirected them. A batch run calls this first, so that it writes to the
// console it was started from, when there is one; the streams that the
// caller redirected stay as they are. Returns which streams now go
// somewhere: both, when a console was found; without a console (the
// program was started from Explorer or a shortcut), only the redirected
// ones.
ConsoleStreams UseParentConsole();

// The icons of a batch run's message boxes.
enum class BatchMessageIcon { Information, Warning, Error };

// The message box of a batch run without a console: `text` (lines ended by
// '\n') captioned with the application title, with `icon`; returns when the
// user has dismissed it.
void ShowBatchMessage(std::string_view text, BatchMessageIcon icon);

// Windows in a module.

// The module's file name, beside the program in a build and in the
// program's library folder when installed.
inline constexpr const char* kWindowModuleFile = "rowlink-window.so";

// The name of the module's entry, of type WindowModuleEntry, which the
// module exports with C linkage: it installs the module's own interrupt
// cleanup, runs the windows with the program's command line and returns
// their exit code. `argv` holds `*argc` arguments, the program's name
// first, and is ended by a null pointer; the toolkit may take its own
// options out of it. `input_file` is the file to open the windows with, as
// RunWindows takes it but in the system's bytes for paths, or null.
inline constexpr const char* kWindowModuleEntryName = "rowlink_run_windows";
using WindowModuleEntry = int (*)(int* argc, char** argv, const char* input_file);

}  // namespace rowlink::ui
