// The batch-only program on Linux and other POSIX systems: started without
// parameters, it prints its usage.
#include <iostream>
#include <string>
#include <vector>

#include "engine/system/interrupt_cleanup.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  rowlink::InstallInterruptCleanup();
  const std::vector<std::string> arguments(argv, argv + argc);
  return rowlink::RunProgram(arguments, std::cout, std::cerr);
}
