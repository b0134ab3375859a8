#include <iostream>
#include <string>
#include <vector>

#include "engine/interrupt_cleanup.h"
#include "shell/program.h"
#ifdef ROWLINK_WITH_GUI
#include "ui/application.h"
#endif
#ifdef _WIN32
#include "shell/windows_arguments.h"
#endif

#ifdef _WIN32
// Windows hands the command line over as UTF-16; the program takes its
// parameters as UTF-8, the form its file layer expects paths in.
int wmain(int argc, wchar_t** argv) {
  rowlink::InstallInterruptCleanup();
  return rowlink::RunProgram(rowlink::Utf8Arguments(argc, argv), std::cout, std::cerr);
}
#else
int main(int argc, char** argv) {
  rowlink::InstallInterruptCleanup();
#ifdef ROWLINK_WITH_GUI
  // Without parameters the program opens its window; no window and no
  // display are touched in a batch run.
  if (argc <= 1) return rowlink::ui::RunWindows(argc, argv);
#endif
  const std::vector<std::string> arguments(argv, argv + argc);
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
#endif
