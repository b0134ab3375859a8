#include <iostream>
#include <string>
#include <vector>

#include "engine/interrupt_cleanup.h"
#include "shell/program.h"
#if defined(ROWLINK_WITH_GUI) && !defined(_WIN32)
#include "shell/window_module.h"
#endif
#ifdef _WIN32
#include "shell/windows_arguments.h"
#ifdef ROWLINK_WIN32_VIEW
#include "ui/win32/application.h"
#endif
#endif

#ifdef _WIN32
// Windows hands the program its command line whole, as UTF-16; the program
// splits it by its own rules and takes the parameters as UTF-8, the form its
// file layer expects paths in.
int main() {
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments = rowlink::ProcessArguments();
#ifdef ROWLINK_WIN32_VIEW
  // A window program: without parameters it opens its windows; with them it
  // writes to the console it was started from.
  if (arguments.size() <= 1) return rowlink::ui::win32::RunWindows();
  rowlink::ui::win32::UseParentConsole();
#endif
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
#ifdef ROWLINK_WITH_GUI
  // Without parameters the program opens its window; no window, no display
  // and no toolkit are touched in a batch run.
  if (argc <= 1) return rowlink::RunWindowModule(argc, argv, std::cerr);
#endif
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments(argv, argv + argc);
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
#endif
