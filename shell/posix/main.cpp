// The program on Linux and other POSIX systems, with its windows.
#include <iostream>
#include <string>
#include <vector>

#include "engine/interrupt_cleanup.h"
#include "shell/program.h"
#include "shell/window_module.h"

int main(int argc, char** argv) {
  // Without parameters the program opens its windows; no window, no display
  // and no toolkit are touched in a batch run. The window module installs
  // its own interrupt cleanup.
  if (argc <= 1) return rowlink::RunWindowModule(argc, argv, std::cerr);
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments(argv, argv + argc);
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
