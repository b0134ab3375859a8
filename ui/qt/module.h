// The window module's entry. On Linux the windows and Qt live in a module of
// their own, which the program loads only when it is started without
// parameters: a batch run then loads no toolkit, which would take longer to
// load than a small conversion takes to run.
#pragma once

namespace rowlink::ui::qt {

// The module's file name, beside the program in a build and in the
// program's library folder when installed.
inline constexpr const char* kWindowModuleFile = "rowlink-window.so";

// The name of its entry, of type WindowModuleEntry: it installs the
// module's interrupt cleanup, then runs RunWindows (ui/qt/application.h)
// and returns its exit code.
inline constexpr const char* kWindowModuleEntryName = "rowlink_run_windows";
using WindowModuleEntry = int (*)(int* argc, char** argv);

}  // namespace rowlink::ui::qt
