#include "ui/qt/module.h"

#include "engine/interrupt_cleanup.h"
#include "ui/qt/application.h"

// The module holds its own copy of the engine, whose files are the ones an
// interrupt has to remove: its cleanup is the one installed.
extern "C" __attribute__((visibility("default"))) int rowlink_run_windows(int* argc, char** argv) {
  rowlink::InstallInterruptCleanup();
  return rowlink::ui::qt::RunWindows(*argc, argv);
}

// The entry has the type the program calls it by.
[[maybe_unused]] constexpr rowlink::ui::qt::WindowModuleEntry kEntry = &rowlink_run_windows;
