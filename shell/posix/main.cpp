// The program on Linux and other POSIX systems, with its windows.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/interrupt_cleanup.h"
#include "shell/program.h"
#include "shell/window_module.h"
#include "shell/window_start.h"

int main(int argc, char** argv) {
  // Without parameters, or with a file to open, the program opens its
  // windows; no window, no display and no toolkit are touched in a batch
  // run. The window module installs its own interrupt cleanup. A batch run
  // writes to standard error also without a terminal: started from the
  // file manager, that is the session's log.
  if (argc <= 1) return rowlink::RunWindowModule(argc, argv, {}, std::cerr);
  const std::vector<std::string> arguments(argv, argv + argc);
  if (const std::optional<std::string> file = rowlink::WindowInputFile(arguments)) {
    // The toolkit sees the program's name alone, so that it never takes the
    // file for one of its own options, whatever the file's name.
    int window_argc = 1;
    char* window_argv[] = {argv[0], nullptr};
    return rowlink::RunWindowModule(window_argc, window_argv, *file, std::cerr);
  }
  rowlink::InstallInterruptCleanup();
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
